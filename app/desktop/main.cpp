// arenhold: The Arenhold in a desktop window. Plays in real time, or runs a driver script in the window
// with every frame drawn (`--script`), which is how CI looks at the game under Xvfb.

#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>

#include "desktop/app/shell.h"
#include "engine/device/system_device.h"
#include "engine/log/log.h"
#include "engine/net/curl_http.h"
#include "engine/settings/settings.h"
#include "game/app/game_app.h"
#include "game/driver/driver.h"

namespace {

// Opens one window and then takes one of two paths: a driver script whose answers go to standard
// output, or normal play with a real device clock and network. Both share the first half of main,
// where command line and settings are merged and checked before the window opens. The script path
// returns early, so data folder, log file and game are set up here only for play. XdgFolder finds
// the default folders: it takes the variable only if it holds an absolute path, otherwise the
// fallback below HOME, or below the current directory when HOME is not set.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return std::filesystem::path(value) / "arenhold";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / fallback / "arenhold";
}

// Returns the exit code along with printing, so that main can leave with a single return
// statement.
int Fail(const std::string& message) {
  std::cerr << "arenhold: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"The Arenhold: arena fights in a window", "arenhold"};
  cli.set_version_flag("--version", ARENHOLD_VERSION);

  std::string window = "540x960";
  bool fullscreen = false;
  std::string dataDir, api, script, culture, language;
  // Stays empty without --seed, which leaves the seed in the options of the driver or the game at
  // its own default.
  std::optional<uint64_t> seed;
  std::string start = "title";
  // Kept for its count: window always holds a size, so its text cannot show whether the user asked
  // for one.
  auto* windowOption = cli.add_option("--window", window, "Window size in points, WxH")
                           ->check(CLI::Validator(
                               [](std::string& v) {
                                 return std::regex_match(v, std::regex(R"(\d{2,5}x\d{2,5})"))
                                            ? ""
                                            : "needs WxH, such as 540x960";
                               },
                               "WxH"))
                           ->capture_default_str();
  cli.add_flag("--fullscreen", fullscreen, "Start in full screen (F11 switches)");
  cli.add_option("--data-dir", dataDir,
                 "Folder of the save and logs (default: $XDG_DATA_HOME/arenhold; a script without it runs "
                 "on a fresh temporary folder)");
  cli.add_option("--api", api, "Address of the publisher's web API, such as the local dev server");
  cli.add_option("--script", script,
                 "Run a file of driver commands in the window (plus screenshot FILE.png); - reads standard "
                 "input");
  cli.add_option("--start", start, "Scene to start in: title or game")
      ->check(CLI::IsMember({"title", "game"}))
      ->capture_default_str();
  cli.add_option("--seed", seed, "Seed of the game's random numbers");
  cli.add_option("--culture", culture, "Number culture, such as de-DE (default: the system locale)");
  cli.add_option("--device-language", language,
                 "Device language, such as Korean or ko (default: the locale's)");
  CLI11_PARSE(cli, argc, argv);

  // The settings file's choices apply where the command line leaves them open.
  engine::Settings settings =
      engine::Settings::Load(engine::Settings::DefaultFile(), engine::Settings::ProcessEnvironment());
  // The validator above sees only the command line, so the size from the settings file is held to
  // the same pattern here. One that does not match is passed over and 540x960 stays.
  if (windowOption->count() == 0 && std::regex_match(settings.window, std::regex(R"(\d{2,5}x\d{2,5})"))) {
    window = settings.window;
  }
  if (culture.empty()) culture = settings.culture;

  desktop::ShellOptions shellOptions;
  shellOptions.fullscreen = fullscreen;
  // Both numbers are always found, because every route to window has matched the pattern or is the
  // default: 1280x720 gives width 1280 and height 720.
  std::sscanf(window.c_str(), "%dx%d", &shellOptions.width, &shellOptions.height);

  std::optional<engine::SystemLanguage> deviceLanguage;
  if (!language.empty()) {
    // Checked before the window opens, for both paths, though only play uses the parsed value; a
    // script run hands the name itself to the driver.
    deviceLanguage = engine::SystemLanguageFromName(language);
    if (*deviceLanguage == engine::SystemLanguage::Unknown) {
      return Fail("--device-language \"" + language + "\" is not a language");
    }
  }
  std::ifstream scriptFile;
  if (!script.empty() && script != "-") {
    scriptFile.open(script);
    if (!scriptFile) return Fail("cannot read script " + script);
  }

  // A script's answers go to standard output, one JSON line each; the log stays in its file.
  if (!script.empty()) engine::Log::SetConsole(false);
  std::string error;
  // Declared before the driver and the game, so it is destroyed after them and the window outlasts
  // whatever is drawn in it.
  auto shell = desktop::Shell::Open(shellOptions, error);
  if (!shell) return Fail(error);
  // Trailing slashes go first, since a path is appended below and would otherwise begin with two.
  // --api replaces the API address of the settings, while a time or geolocation address already
  // set there is kept.
  if (!api.empty()) {
    // The dev server serves every service of the publisher under one address.
    while (!api.empty() && api.back() == '/') api.pop_back();
    settings.apiHost = api;
    if (settings.timeHost.empty()) settings.timeHost = api + "/v1/utime";
    if (settings.geolocationHost.empty()) settings.geolocationHost = api;
  }
  if (settings.apiHost.empty())
    engine::Log::Info("[Desktop] No web API configured: the publisher's services are offline");

  if (!script.empty()) {
    game::DriverOptions options;
    // May be empty: the folder is then left to the driver, and the user's normal save folder is
    // not filled in here.
    options.dataDir = dataDir;
    if (seed) options.seed = *seed;
    if (!culture.empty()) options.culture = culture;
    if (!language.empty()) options.deviceLanguage = language;
    options.startInGame = start == "game";
    options.settings = settings;
    if (!api.empty()) options.api = api;
    auto driver = game::Driver::Create(options, error);
    if (!driver) return Fail(error);
    return shell->RunScript(*driver, script == "-" ? std::cin : scriptFile, std::cout);
  }

  const std::filesystem::path data =
      dataDir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : std::filesystem::path(dataDir);
  // A folder that already exists is no error. This has to come before the game is created, as it
  // is given this folder.
  std::error_code failed;
  std::filesystem::create_directories(data, failed);
  if (failed) return Fail("cannot create the data folder " + data.string() + ": " + failed.message());
  // With --data-dir the logs stay inside that folder; without it they go to the state folder,
  // apart from the save.
  engine::Log::OpenFile(dataDir.empty() ? XdgFolder("XDG_STATE_HOME", ".local/state") / "logs"
                                        : data / "logs");

  engine::SystemDeviceOptions deviceOptions;
  deviceOptions.language = deviceLanguage;
  // The game gets this device by reference and http by address, so both are declared before app
  // and must outlive it.
  engine::SystemDevice device(deviceOptions);
  engine::CurlHttp http;
  game::GameOptions options;
  options.dataDir = data;
  options.settings = settings;
  options.http = &http;
  options.headless = false;  // a sign-in asks in the window
  if (seed) options.seed = *seed;
  options.culture =
      culture.empty() ? engine::Culture::FromSystemLocale() : engine::Culture::FromName(culture);
  auto app = game::GameApp::Create(options, device, error);
  if (!app) return Fail(error);
  app->Start();
  // Start comes first in either case; the game scene is loaded on top of a started game.
  if (start == "game") app->LoadGameScene();
  shell->Play(*app, device);
  // Destroyed by hand, before the log is closed and while device and http still exist, so that
  // messages from its shutdown can reach the log file.
  app.reset();
  engine::Log::CloseFile();
  return 0;
}
