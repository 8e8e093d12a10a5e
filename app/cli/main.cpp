// arenhold-cli: the game without a window. `run` plays a script of driver commands against the real
// game, frame by frame at a fixed step, and prints one JSON line per query.

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "game/app/command_line_checks.h"
#include "game/driver/driver.h"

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

  // Standard output carries the script's answers only; the log goes to its file and to `log`.
  engine::Log::SetConsole(false);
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
