#include "platform/game_services/game_services_settings.h"

#include <fmt/format.h>

namespace platform {

std::optional<SignInMode> SignInModeFromName(std::string_view name) {
  if (name == "window") return SignInMode::Window;
  if (name == "success") return SignInMode::Success;
  if (name == "cancel" || name == "canceled" || name == "cancelled") return SignInMode::Canceled;
  if (name == "error") return SignInMode::InternalError;
  return std::nullopt;
}

GameServicesSettings ReadGameServicesSettings(const std::filesystem::path& dataDir, bool headless,
                                              const engine::Settings& settings, std::string& warning) {
  GameServicesSettings services;
  services.cloudDir =
      settings.cloudDir.empty() ? dataDir / "cloud" : std::filesystem::path(settings.cloudDir);
  services.deviceDir = dataDir / "game_services";
  services.signIn = headless ? SignInMode::Success : SignInMode::Window;
  if (!settings.signIn.empty()) {
    if (auto parsed = SignInModeFromName(settings.signIn)) {
      services.signIn = *parsed;
    } else {
      warning = fmt::format("sign_in \"{}\" is not window, success, cancel or error", settings.signIn);
    }
  }
  return services;
}

}  // namespace platform
