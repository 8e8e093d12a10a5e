// arenhold-cli: the game without a window. `run` plays a script of driver commands against the real
// game, frame by frame at a fixed step, and prints one JSON line per query.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "driver/driver.h"
#include "engine/content/capped_json.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/store/data_folder.h"
#include "engine/store/sqlite_pref_store.h"
#include "game/app/command_line_checks.h"
#include "game/combat/balancing_tool.h"
#include "game/core/save_document.h"
#include "sim/sim_charts.h"
#include "sim/sim_report.h"
#include "sim/simulation.h"

namespace {

// Answer files are a few kilobytes of configuration; far larger or deeper is a mistake.
constexpr size_t kMaxAnswerFileBytes = 4 * 1024 * 1024;

// An answer file for the in-process publisher: a JSON array within the caps of any outside JSON.
bool IsJsonArray(std::string_view text) {
  // The parser's own reason lands in refusal and is dropped here, so a caller learns yes or no and
  // words the message itself. An object such as {"a":1} parses but still gives false.
  std::string refusal;
  const auto json = engine::ParseCappedJson<nlohmann::json>(text, {kMaxAnswerFileBytes}, refusal);
  return json && json->is_array();
}

// Binary mode and a stream buffer bring the bytes over unchanged. When the file cannot be opened,
// text keeps its former content; an empty file counts as read and leaves text empty, so a caller
// that needs content has to check for it.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Appends to overrides in the order typed, and a repeated key stays as two entries. On the first
// bad entry it prints the message and stops, leaving the earlier pairs in place, so both callers
// give up with exit code 2.
bool ParseOverrides(const std::vector<std::string>& entries,
                    std::vector<std::pair<std::string, std::string>>& overrides) {
  for (const std::string& entry : entries) {
    // The split is at the first equals sign, so the value may hold more of them: a=b=c gives the
    // key a and the value b=c. An entry a= is accepted with an empty value, while =b has no key
    // and is refused.
    const size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) {
      std::cerr << "arenhold-cli: --rc needs KEY=VALUE, not \"" << entry << "\"\n";
      return false;
    }
    overrides.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
  }
  return true;
}

// "[#####-----]  42%  0:50 of 2:00 game time" on standard error, redrawn in place.
void ProgressBar(const std::string& label, double share, double hours) {
  // share has to lie between 0 and 1: the counts of # and - are cast to size_t, where a negative
  // number would become a huge length. With share 0.42 and 2 hours, 12 of the 30 places are filled
  // and 50 of 120 minutes are shown as 0:50 of 2:00.
  constexpr int kWidth = 30;
  // Redrawn in place on a terminal; into a file or a pipe, a line every tenth of the run.
  static const bool terminal = isatty(STDERR_FILENO) != 0;
  // Kept between calls, as the simulation calls back far more often than a log file should grow.
  // Going back to -1 at the end of a run lets the next one, under --compare, print its line for
  // the first tenth again.
  static int lastTenth = -1;
  if (!terminal) {
    const int tenth = static_cast<int>(share * 10);
    if (tenth == lastTenth && share < 1.0) return;
    lastTenth = share >= 1.0 ? -1 : tenth;
  }
  const int filled = static_cast<int>(share * kWidth);
  const int minutes = static_cast<int>(share * hours * 60);
  const int total = static_cast<int>(hours * 60);
  std::cerr << (terminal ? "\r" : "") << label << " [" << std::string(static_cast<size_t>(filled), '#')
            << std::string(static_cast<size_t>(kWidth - filled), '-') << "] " << static_cast<int>(share * 100)
            << "%  " << minutes / 60 << ':' << (minutes % 60 < 10 ? "0" : "") << minutes % 60 << " of "
            << total / 60 << ':' << (total % 60 < 10 ? "0" : "") << total % 60 << " game time" << std::flush;
  // On a terminal the line stays open until the run is done, so that the next carriage return can
  // overwrite it. The final newline keeps the text that follows off the bar.
  if (share >= 1.0 || !terminal) std::cerr << '\n';
}

// The initial values are the defaults that --help shows, because main captures them when it adds
// the options. The seed stays text so that game::ParseSeed decides its range, both in the option's
// check and again in RunSim.
struct SimFlags {
  std::string policy = "tapper", buying = "cheapest", balancing, out = "sim-out";
  double tapsPerSecond = 6, hours = 1;
  std::string seed = "1";
  std::vector<std::string> overrides;
  bool compare = false;
};

// Turns the flags into one or two configurations, plays them one after the other, then writes the
// report and charts over all of them together. Returns 2 when the input or the set-up is refused,
// 1 when the results cannot be written, 0 otherwise.
int RunSim(const SimFlags& flags) {
  sim::SimConfig base;
  // The last branch catches every other word, so a new policy needs a case here as well as an
  // entry in the option's IsMember list; without the case it would be played as idle.
  base.policy = flags.policy == "tapper"    ? sim::SimPolicy::Tapper
                : flags.policy == "parrier" ? sim::SimPolicy::Parrier
                                            : sim::SimPolicy::Idle;
  base.buying = flags.buying == "balanced" ? sim::BuyStrategy::Balanced : sim::BuyStrategy::Cheapest;
  base.tapsPerSecond = flags.tapsPerSecond;
  base.hours = flags.hours;
  // The dereference relies on the check of --seed in main, which has already refused any text that
  // ParseSeed cannot read. A caller that fills SimFlags in another way must keep to the same rule.
  base.seed = *game::ParseSeed(flags.seed);
  // The copy is taken after the shared settings and before the overrides and the balancing. That
  // order is what keeps base the plain game; a setting meant for both sides of a comparison has to
  // be put into base above this line.
  sim::SimConfig changed = base;
  if (!ParseOverrides(flags.overrides, changed.remoteOverrides)) return 2;
  if (!flags.balancing.empty()) {
    std::string text, error;
    if (!ReadFile(flags.balancing, text)) {
      std::cerr << "arenhold-cli: cannot read " << flags.balancing << "\n";
      return 2;
    }
    changed.balancing = game::BalancingTool::ParseConfig(text, flags.balancing, error);
    if (!changed.balancing) {
      std::cerr << "arenhold-cli: " << error << "\n";
      return 2;
    }
  }
  // --compare: the plain game beside the changed one, same seed, same policy.
  std::vector<sim::SimConfig> configs;
  if (flags.compare) {
    base.label = "base";
    changed.label = "changed";
    configs = {base, changed};
  } else {
    changed.label = flags.policy;
    configs = {changed};
  }
  engine::Log::SetConsole(false);
  std::vector<std::unique_ptr<sim::Simulation>> runs;
  for (const sim::SimConfig& config : configs) {
    std::string error;
    auto run = sim::Simulation::Create(config, error);
    if (!run) {
      std::cerr << "arenhold-cli: " << error << "\n";
      return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    // The callback holds config by reference, which is sound because configs outlives the loop.
    // The bar's text goes to standard error, away from the summary on standard output.
    run->Run([&config](double share) { ProgressBar(config.label, share, config.hours); });
    // The steady clock does not jump when the system time is changed. As an example, 2 hours of
    // game time played in 36 s give 7200 / 36 = 200x; the floor of 1e-9 avoids a division by zero
    // for a run too short to measure.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cerr << config.label << ": " << run->frames() << " frames in " << wall << " s, "
              << static_cast<long>(config.hours * 3600 / std::max(wall, 1e-9)) << "x real time\n";
    runs.push_back(std::move(run));
  }
  // Plain pointers for the writers, while runs keeps ownership and so must live until the summary
  // is printed. The order is that of configs, with base ahead of changed.
  std::vector<const sim::Simulation*> views;
  for (const auto& run : runs) views.push_back(run.get());
  std::string error;
  // The charts are not tried once the report has failed, so error still holds the reason of the
  // first failure.
  if (!sim::SimReport::Write(views, flags.out, error) || !sim::SimCharts::Write(views, flags.out, error)) {
    std::cerr << "arenhold-cli: " << error << "\n";
    return 1;
  }
  std::cout << sim::SimReport::Summary(views);
  return 0;
}

// `save export FILE` / `save import FILE` on the save of one data folder. The folder is claimed as the
// game claims it, so a copy is never taken from, or put into, a save that a running game is changing;
// an export goes outside the data folder, whose files are the game's own.
int RunSave(bool exporting, const std::string& file, const std::filesystem::path& dataDir) {
  namespace fs = std::filesystem;
  const fs::path database = dataDir / "prefs.sqlite3";
  std::error_code ec;
  // Just an export needs an existing database; an import goes on without one. The overload with an
  // error code does not throw, so a path that cannot be examined is also reported as having no
  // save.
  if (exporting && !fs::exists(database, ec)) {
    std::cerr << "arenhold-cli: there is no save in " << dataDir.string() << "\n";
    return 1;
  }
  if (exporting) {
    // Both paths are made absolute and rid of links and dots as far as they exist, since the
    // comparison below is by spelling. The target itself usually does not exist yet, which
    // weakly_canonical accepts.
    const fs::path folder = fs::weakly_canonical(dataDir, ec);
    const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
    // Climbs from the target's folder to the root and compares each step with the data folder. For
    // the data folder /d/game and the target /d/game/logs/x.json it looks at /d/game/logs, then at
    // /d/game, and refuses.
    for (fs::path part = target.parent_path(); !ec && !part.empty(); part = part.parent_path()) {
      if (part == folder) {
        std::cerr << "arenhold-cli: " << file << " is inside the data folder " << dataDir.string()
                  << ", whose files are the game's; write the copy elsewhere\n";
        return 1;
      }
      // The parent of the root is the root itself, so without this break the loop would never end.
      if (part == part.root_path()) break;
    }
  }
  std::string error;
  // The claim stays in a local for the rest of the function. It is declared before the store, so
  // the store is destroyed first and the save is closed while the folder is still claimed.
  const auto claimed = engine::DataFolder::Claim(dataDir, error);
  if (!claimed) {
    std::cerr << "arenhold-cli: " << error << "\n";
    return 1;
  }
  engine::Log::SetConsole(false);
  const auto store = engine::SqlitePrefStore::Open(database);
  // An import needs a store that keeps what is written, while an export merely reads and so
  // accepts a read-only one. A read-only store thus reaches the message just on import, which is
  // why it then says "written".
  if (!store->IsPersistent() && !(exporting && store->IsReadOnly())) {
    std::cerr << "arenhold-cli: the save " << database.string() << " cannot be "
              << (store->IsReadOnly() ? "written" : "opened") << " (see " << dataDir.string() << "/logs)\n";
    return 1;
  }
  const bool done = exporting ? game::SaveDocument::ExportToFile(*store, file, error)
                              : game::SaveDocument::ImportFromFile(file, *store, error);
  if (!done) {
    std::cerr << "arenhold-cli: " << (exporting ? "" : "nothing was imported: ") << error << "\n";
    return 1;
  }
  std::cout << (exporting ? "exported " : "imported ") << store->Entries().size() << " values "
            << (exporting ? "to " : "from ") << file << "\n";
  return 0;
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
  // Zero is a real offset, so the number alone cannot tell whether the option was given; the count
  // of tzOption decides that after parsing.
  int tzOffset = 0;

  CLI::App* run = cli.add_subcommand("run", "Start the game and run a script of driver commands");
  run->add_option("--data-dir", options.dataDir,
                  "Folder of the save and logs (default: a fresh temporary one)");
  std::string seed;
  // A CLI11 validator returns an empty string to accept and a message to refuse. Refusing here is
  // what lets the code after parsing dereference the result of ParseSeed.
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
                             // Text that does not start with a number passes this check on
                             // purpose: CLI11's own conversion to int refuses it right after. The
                             // check thus judges just the range, through TzOffsetProblem.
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
  run->footer(game::DriverCommandsHelp());

  SimFlags simFlags;
  CLI::App* simCommand = cli.add_subcommand(
      "sim", "Play the real game headless under a policy for hours; write CSV, charts, summary");
  simCommand->add_option("--policy", simFlags.policy, "tapper, parrier (parries the wind-ups) or idle")
      ->check(CLI::IsMember({"tapper", "parrier", "idle"}))
      ->capture_default_str();
  simCommand
      ->add_option("--taps-per-second", simFlags.tapsPerSecond, "Tap rate of the tapper and the parrier")
      ->check(CLI::Range(0.0, 30.0))
      ->capture_default_str();
  simCommand->add_option("--buying", simFlags.buying, "cheapest (upgrade first) or balanced")
      ->check(CLI::IsMember({"cheapest", "balanced"}))
      ->capture_default_str();
  simCommand->add_option("--hours", simFlags.hours, "Hours of game time")
      ->check(CLI::Range(0.001, 1000.0))
      ->capture_default_str();
  simCommand->add_option("--seed", simFlags.seed, "Seed of the game's random numbers")
      ->check(CLI::Validator(
          [](std::string& v) { return game::ParseSeed(v) ? "" : "needs a whole number from 0 to 2^64 - 1"; },
          "SEED"))
      ->capture_default_str();
  simCommand->add_option("--rc", simFlags.overrides, "Override a remote-configuration default, KEY=VALUE");
  simCommand->add_option("--balancing", simFlags.balancing, "A changed balancing.json to play with");
  simCommand->add_option("--out", simFlags.out, "Folder of the CSV, the charts and the summary")
      ->capture_default_str();
  simCommand->add_flag("--compare", simFlags.compare,
                       "Also play the plain game with the same seed (without --rc and --balancing) and draw "
                       "both on the same charts");

  CLI::App* save = cli.add_subcommand("save", "Copy a data folder's save to a JSON file, or back");
  save->require_subcommand(1);
  std::string saveFile, saveDir;
  CLI::App* saveExport = save->add_subcommand("export", "Write every saved value with its type to FILE");
  CLI::App* saveImport = save->add_subcommand(
      "import", "Replace the save by the values of FILE, checked as the game checks them");
  // Both commands write into the same two strings. They cannot clash, because
  // require_subcommand(1) on save lets exactly one of them be parsed.
  for (CLI::App* command : {saveExport, saveImport}) {
    command->add_option("FILE", saveFile, "The JSON document")->required();
    command->add_option("--data-dir", saveDir, "Folder of the save (prefs.sqlite3)")->required();
  }

  // The macro returns from main with CLI11's exit code on a parse error, and also after --help and
  // --version. Past this line all checks on the options have passed.
  CLI11_PARSE(cli, argc, argv);
  if (simCommand->parsed()) return RunSim(simFlags);
  if (save->parsed()) return RunSave(saveExport->parsed(), saveFile, saveDir);

  if (!ParseOverrides(overrides, options.remoteOverrides)) return 2;
  // An option left out keeps its string empty, and the matching field of options is then not
  // touched, so the driver can tell "not given" from a chosen value. The same holds for the clock,
  // the culture and the language below.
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
  // The pointers lead straight into options.publisher, so ReadFile fills the final place and
  // IsJsonArray then checks the text there. An option that was not given is passed over.
  for (auto [path, target, array] : {std::tuple{&answer, &options.publisher.answer, true},
                                     std::tuple{&qaVariables, &options.publisher.qaVariables, true}}) {
    if (path->empty()) continue;
    if (!ReadFile(*path, *target) || !(array ? IsJsonArray(*target) : true)) {
      std::cerr << "arenhold-cli: " << *path << " cannot be read as a JSON array\n";
      return 2;
    }
  }
  // No JSON check here, unlike the two files above: this text is meant to be served as it stands,
  // broken or not.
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
  // The command line wins over the settings file. If neither names a culture the field stays
  // unset.
  if (!options.culture && !options.settings.culture.empty()) options.culture = options.settings.culture;
  // Opened before the driver is created, so a mistyped path fails before any game is started. It
  // stays closed when the script comes from standard input, and it must live until Run returns,
  // since Run reads from it.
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
  // Standard output belongs to the script; a save that is not being kept is said where a person sees it.
  if (const std::string problem = driver->app().prefs().SaveProblem(); !problem.empty())
    std::cerr << "arenhold-cli: progress is not being saved (" << problem << "); the game keeps trying\n";
  // The result of the script becomes the exit code of the program.
  return driver->Run(script == "-" ? std::cin : file, std::cout);
}
