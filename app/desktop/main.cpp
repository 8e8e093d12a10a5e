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
#include <utility>
#include <vector>

#include "desktop/app/error_box.h"
#include "desktop/app/shell.h"
#include "driver/driver.h"
#include "engine/device/system_device.h"
#include "engine/log/log.h"
#include "engine/net/curl_http.h"
#include "engine/settings/settings.h"
#include "engine/store/data_folder.h"
#include "game/app/command_line_checks.h"
#include "game/app/game_app.h"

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
  std::string seed;
  std::string start = "title";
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
  cli.footer(game::DriverCommandsHelp());
  cli.add_option("--start", start, "Scene to start in: title or game")
      ->check(CLI::IsMember({"title", "game"}))
      ->capture_default_str();
  cli.add_option("--seed", seed, "Seed of the game's random numbers, 0 to 2^64 - 1")
      ->check(CLI::Validator(
          [](std::string& v) { return game::ParseSeed(v) ? "" : "needs a whole number from 0 to 2^64 - 1"; },
          "SEED"));
  cli.add_option("--culture", culture, "Number culture, such as de-DE (default: the system locale)")
      ->check(CLI::Validator([](std::string& v) { return game::CultureProblem(v); }, "CULTURE"));
  cli.add_option("--device-language", language,
                 "Device language, such as Korean or ko (default: the locale's)");
  std::vector<std::string> overrides;
  cli.add_option("--rc", overrides, "Override a remote-configuration default, KEY=VALUE (repeatable)");
  CLI11_PARSE(cli, argc, argv);
  std::vector<std::pair<std::string, std::string>> remoteOverrides;
  for (const std::string& entry : overrides) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0)
      return Fail("--rc needs KEY=VALUE, not \"" + entry + "\"");
    remoteOverrides.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
  }

  // The settings file's choices apply where the command line leaves them open.
  engine::Settings settings =
      engine::Settings::Load(engine::Settings::DefaultFile(), engine::Settings::ProcessEnvironment());
  if (windowOption->count() == 0 && std::regex_match(settings.window, std::regex(R"(\d{2,5}x\d{2,5})"))) {
    window = settings.window;
  }
  if (culture.empty()) culture = settings.culture;

  desktop::ShellOptions shellOptions;
  shellOptions.fullscreen = fullscreen;
  std::sscanf(window.c_str(), "%dx%d", &shellOptions.width, &shellOptions.height);

  std::optional<engine::SystemLanguage> deviceLanguage;
  if (!language.empty()) {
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
  // One game per save for the whole run: a second one is told so, before any window opens, and stops
  // before touching the save. A script run claims its folder through the driver and answers on stderr
  // (a message box would wait for a click that never comes in CI).
  std::unique_ptr<engine::DataFolder> folder;
  if (script.empty()) {
    folder = engine::DataFolder::Claim(
        dataDir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : std::filesystem::path(dataDir), error);
    if (!folder) {
      desktop::ShowStartError(error);
      return 1;
    }
  }
  auto shell = desktop::Shell::Open(shellOptions, error);
  if (!shell) return Fail(error);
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
    options.dataDir = dataDir;
    if (!seed.empty()) options.seed = *game::ParseSeed(seed);
    if (!culture.empty()) options.culture = culture;
    if (!language.empty()) options.deviceLanguage = language;
    options.startInGame = start == "game";
    options.settings = settings;
    if (!api.empty()) options.api = api;
    options.remoteOverrides = remoteOverrides;
    auto driver = game::Driver::Create(options, error);
    if (!driver) return Fail(error);
    return shell->RunScript(*driver, script == "-" ? std::cin : scriptFile, std::cout);
  }

  const std::filesystem::path data =
      dataDir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : std::filesystem::path(dataDir);
  // The log's own folder is made private by the log; the game's state folder above it too.
  if (dataDir.empty()) {
    std::string ignored;
    engine::DataFolder::MakePrivateFolder(XdgFolder("XDG_STATE_HOME", ".local/state"), ignored);
  }
  engine::Log::OpenFile(dataDir.empty() ? XdgFolder("XDG_STATE_HOME", ".local/state") / "logs"
                                        : data / "logs");

  engine::SystemDeviceOptions deviceOptions;
  deviceOptions.language = deviceLanguage;
  engine::SystemDevice device(deviceOptions);
  engine::CurlHttp http;
  game::GameOptions options;
  options.dataDir = data;
  options.headless = false;  // a sign-in asks in the window
  options.settings = settings;
  options.http = &http;
  options.remoteOverrides = remoteOverrides;
  if (!seed.empty()) options.seed = *game::ParseSeed(seed);
  options.culture =
      culture.empty() ? engine::Culture::FromSystemLocale() : engine::Culture::FromName(culture);
  auto app = game::GameApp::Create(options, device, error);
  if (!app) return Fail(error);
  app->Start();
  if (start == "game") app->LoadGameScene();
  shell->Play(*app, device);
  app.reset();
  engine::Log::CloseFile();
  return 0;
}
