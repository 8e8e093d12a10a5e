/*
 * Works out the two folders and the sign-in mode: defaults from the data folder and the headless
 * flag first, then the environment variables laid over them.
 */
#include "platform/game_services/game_services_settings.h"

#include <fmt/format.h>

#include <cstdlib>

namespace platform {

std::optional<SignInMode> SignInModeFromName(std::string_view name) {
  if (name == "window") return SignInMode::Window;
  if (name == "success") return SignInMode::Success;
  if (name == "cancel" || name == "canceled" || name == "cancelled") return SignInMode::Canceled;
  if (name == "error") return SignInMode::InternalError;
  return std::nullopt;
}

GameServicesSettings ReadGameServicesSettings(const std::filesystem::path& dataDir, bool headless,
                                              std::string& warning) {
  GameServicesSettings settings;
  settings.cloudDir = dataDir / "cloud";
  settings.deviceDir = dataDir / "game_services";
  settings.signIn = headless ? SignInMode::Success : SignInMode::Window;
  // An empty variable counts as unset; taken as a path it would put the account in the working
  // directory.
  if (const char* shared = std::getenv("ARENHOLD_CLOUD_DIR"); shared != nullptr && *shared != '\0') {
    settings.cloudDir = shared;
  }
  if (const char* mode = std::getenv("ARENHOLD_SIGN_IN"); mode != nullptr && *mode != '\0') {
    if (auto parsed = SignInModeFromName(mode)) {
      settings.signIn = *parsed;
    } else {
      // The text is written in this branch alone, so a caller's empty string that stays empty
      // means the mode was understood or unset.
      warning = fmt::format("ARENHOLD_SIGN_IN \"{}\" is not window, success, cancel or error", mode);
    }
  }
  return settings;
}

}  // namespace platform
