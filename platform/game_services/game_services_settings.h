#pragma once
// Where the game-services stand-in keeps the account and how a sign-in ends when nobody can answer the
// sign-in window. Read from ARENHOLD_CLOUD_DIR and ARENHOLD_SIGN_IN until the settings file reader
// takes these over; one function, so that switch happens in one place.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How a sign-in that has to ask the player ends.
enum class SignInMode {
  Window,         // the in-game window asks (sign in / cancel)
  Success,        // signs in without asking
  Canceled,       // as if the player cancelled
  InternalError,  // as if the service failed
};

struct GameServicesSettings {
  // The account's folder: "cloud" in the data folder, or one folder shared by two data folders, which
  // then act as two devices of one account.
  std::filesystem::path cloudDir;
  // This device's memory of who signed in ("game_services" in the data folder).
  std::filesystem::path deviceDir;
  SignInMode signIn = SignInMode::Window;
};

// `headless`: nobody sees the window, so an unset sign-in mode signs in. A value that names no mode
// leaves the default and sets `warning`.
GameServicesSettings ReadGameServicesSettings(const std::filesystem::path& dataDir, bool headless,
                                              std::string& warning);
std::optional<SignInMode> SignInModeFromName(std::string_view name);

}  // namespace platform
