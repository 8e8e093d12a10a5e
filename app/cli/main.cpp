// arenhold-cli: the game without a window. `run` plays a script of driver commands against the real
// game, frame by frame at a fixed step, and prints one JSON line per query.

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "game/app/command_line_checks.h"
#include "game/driver/driver.h"

namespace {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"The Arenhold, headless: scripted play-throughs and tests", "arenhold-cli"};
  cli.set_version_flag("--version", ARENHOLD_VERSION);
  cli.require_subcommand(1);

  game::DriverOptions options;
  std::string script = "-";
  std::string start = "title";
  std::vector<std::string> overrides;
  std::string now, culture, language;
  int tzOffset = 0;

  CLI::App* run = cli.add_subcommand("run", "Start the game and run a script of driver commands");
  run->add_option("--data-dir", options.dataDir,
                  "Folder of the save and logs (default: a fresh temporary one)");
  std::string seed;
  run->add_option("--seed", seed, "Seed of the game's random numbers, 0 to 2^64 - 1")
      ->check(CLI::Validator(
          [](std::string& v) { return game::ParseSeed(v) ? "" : "needs a whole number from 0 to 2^64 - 1"; },
          "SEED"));
  run->add_option("--fps", options.fps, "Frames per second of game time (default 60)");
  run->add_option("--rc", overrides, "Override a remote-configuration default, KEY=VALUE (repeatable)");
  run->add_option("--now", now, "Device clock at start, ISO 8601 (default: the system clock)");
  auto* tzOption = run->add_option("--tz-offset", tzOffset, "Device time zone, minutes east of UTC")
                       ->check(CLI::Validator(
                           [](std::string& v) {
                             int minutes = 0;
                             std::istringstream in(v);
                             return in >> minutes ? game::TzOffsetProblem(minutes) : std::string();
                           },
                           "MINUTES"));
  run->add_option("--culture", culture, "Number culture, such as de-DE (default: the system locale)")
      ->check(CLI::Validator([](std::string& v) { return game::CultureProblem(v); }, "CULTURE"));
  run->add_option("--device-language", language, "Device language, such as French or fr");
  run->add_option("--script", script, "Script file, or - for standard input")->capture_default_str();
  std::string api, answer, answerRaw, qaVariables;
  run->add_option("--api", api,
                  "Base address of the publisher's web API (a dev server); the driver then waits for its "
                  "answers in lockstep. Default: the publisher served in-process");
  run->add_flag("--offline", options.offline, "Every web request fails as a connection error");
  run->add_option("--answer", answer, "In-process publisher: file with the remote-configuration answer");
  run->add_option("--answer-raw", answerRaw, "In-process publisher: file served as that answer as it is");
  run->add_option("--qa-variables", qaVariables, "In-process publisher: file with the QA variables");
  run->add_option("--latency", options.publisher.latencySeconds,
                  "In-process publisher: seconds of device time before each answer")
      ->check(CLI::Range(0.0, 600.0));
  run->add_option("--country", options.publisher.country, "In-process publisher: the player's country")
      ->capture_default_str();
  run->add_option("--region", options.publisher.region, "In-process publisher: the player's region")
      ->capture_default_str();
  run->add_option("--start", start, "Scene to start in: title or game")
      ->check(CLI::IsMember({"title", "game"}))
      ->capture_default_str();

  CLI11_PARSE(cli, argc, argv);

  for (const std::string& entry : overrides) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) {
      std::cerr << "arenhold-cli: --rc needs KEY=VALUE, not \"" << entry << "\"\n";
      return 2;
    }
    options.remoteOverrides.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
  }
  if (!seed.empty()) options.seed = *game::ParseSeed(seed);
  if (!now.empty()) options.now = now;
  if (tzOption->count() > 0) options.tzOffsetMinutes = tzOffset;
  if (!culture.empty()) options.culture = culture;
  if (!language.empty()) options.deviceLanguage = language;
  options.startInGame = start == "game";
  if (!api.empty()) options.api = api;
  if (!api.empty() && options.offline) {
    std::cerr << "arenhold-cli: --api and --offline exclude each other\n";
    return 2;
  }
  for (auto [path, target, array] : {std::tuple{&answer, &options.publisher.answer, true},
                                     std::tuple{&qaVariables, &options.publisher.qaVariables, true}}) {
    if (path->empty()) continue;
    if (!ReadFile(*path, *target) ||
        !(array ? nlohmann::json::parse(*target, nullptr, false).is_array() : true)) {
      std::cerr << "arenhold-cli: " << *path << " cannot be read as a JSON array\n";
      return 2;
    }
  }
  if (!answerRaw.empty()) {
    std::string raw;
    if (!ReadFile(answerRaw, raw)) {
      std::cerr << "arenhold-cli: cannot read " << answerRaw << "\n";
      return 2;
    }
    options.publisher.answerRaw = std::move(raw);
  }

  // Standard output carries the script's answers only; the log goes to its file and to `log`.
  engine::Log::SetConsole(false);
  options.settings =
      engine::Settings::Load(engine::Settings::DefaultFile(), engine::Settings::ProcessEnvironment());
  if (!options.culture && !options.settings.culture.empty()) options.culture = options.settings.culture;
  std::ifstream file;
  if (script != "-") {
    file.open(script);
    if (!file) {
      std::cerr << "arenhold-cli: cannot read script " << script << "\n";
      return 2;
    }
  }
  std::string error;
  auto driver = game::Driver::Create(options, error);
  if (!driver) {
    std::cerr << "arenhold-cli: " << error << "\n";
    return 2;
  }
  return driver->Run(script == "-" ? std::cin : file, std::cout);
}
