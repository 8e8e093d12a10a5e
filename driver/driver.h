#pragma once
// The headless driver: runs the game exactly as the desktop build starts it, without a window, and
// reads one command a line from a script. Every query prints one line of JSON, so a script's output can
// be compared and parsed; a bad command prints an error line and the script goes on.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/publisher_api.h"
#include "devserver/publisher_options.h"
#include "driver/layout/text_layout.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/net/http.h"
#include "engine/net/switched_http.h"
#include "engine/settings/settings.h"
#include "engine/store/data_folder.h"
#include "game/ads/scripted_rewarded_video.h"
#include "game/app/game_app.h"

namespace engine {
class Button;
}

namespace game {

class Driver;

// One script line split into words (the command first), with the table entry it names.
struct DriverCommand;
struct CommandCall {
  std::string_view line;
  std::vector<std::string_view> words;
  const DriverCommand* command = nullptr;
  size_t args() const { return words.size() - 1; }
};

// One driver command: its name, the form of its arguments, the line `--help` and the README give it, and
// the handler that runs it. Usage errors print "usage: NAME ARGUMENTS" from the same entry.
struct DriverCommand {
  std::string_view name;
  std::string_view arguments;  // empty when the command takes none
  std::string_view help;
  bool (Driver::*handler)(const CommandCall& call, std::ostream& out);

  // "tree [NAME]", or just the name when there are no arguments.
  std::string Form() const;
};

// Every command a script may use, in the order `--help` lists them.
std::span<const DriverCommand> DriverCommands();
// Null when no command has that name.
const DriverCommand* FindDriverCommand(std::string_view name);
// "Script commands:" and one aligned line per command, for `--help`.
std::string DriverCommandsHelp();

// The in-process publisher's address. Never resolved: its requests go straight to the handlers.
inline constexpr std::string_view kInProcessPublisher = "http://publisher.local";

struct DriverOptions {
  std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed at the end
  uint64_t seed = 0x5eed;
  int fps = 60;
  std::vector<std::pair<std::string, std::string>> remoteOverrides;
  std::optional<std::string> now;             // ISO 8601; default: the system clock at start
  std::optional<int> tzOffsetMinutes;         // default: the system's offset
  std::optional<std::string> culture;         // default: the system locale
  std::optional<std::string> deviceLanguage;  // default: the locale's language
  bool startInGame = false;                   // --start game: leave the title at once, as a tap would
  // The player's settings (hosts, keys); the driver points the hosts at the publisher it talks to.
  engine::Settings settings;
  // The publisher's base address (a dev server); without it the publisher is served in-process.
  std::optional<std::string> api;
  // Every request fails as a connection error.
  bool offline = false;
  // The save in memory, the data folder for logs only (the simulator).
  bool memoryStore = false;
  // Replaces content/balancing.json (the simulator's --balancing).
  std::optional<BalancingConfig> balancing;
  // How the in-process publisher answers (answers, location, latency).
  devserver::PublisherOptions publisher;
};

// Every live behaviour's Inspect fields, as the `dump` command prints them and the desktop's debug
// overlay lists them: [{"kind", "node", "fields"}, ...].
nlohmann::ordered_json DumpBehaviours(const engine::Engine& engine);

class Driver {
 public:
  // Null with `error` set when the options are wrong or the game cannot start.
  static std::unique_ptr<Driver> Create(DriverOptions options, std::string& error);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Runs every line of `script`; answers 0, or 1 when a command failed.
  int Run(std::istream& script, std::ostream& out);
  // One line; false when it failed (the error line is already printed).
  bool Execute(std::string_view line, std::ostream& out);

  // Called after every frame the driver runs, so a window can draw while a script plays.
  void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

  // After a command: when the game has asked to quit, prints {"quit": true} and answers true, and the
  // script should end.
  bool QuitIfAsked(std::ostream& out);

  // Frames at the fixed step, as `frames N` runs them, for a caller that plays without a script.
  void Advance(uint64_t frames) { RunFrames(frames); }

  // False only after a `restart` whose game failed to start again.
  bool running() const { return app_ != nullptr; }
  GameApp& app() { return *app_; }
  engine::ScriptedDevice& device() { return device_; }

 private:
  explicit Driver(DriverOptions options) : options_(std::move(options)), networkOn_(!options_.offline) {}
  bool StartApp(std::string& error);
  void StopApp();
  // Frames at the fixed step; the device clock moves with them, as a wall clock would.
  void RunFrames(uint64_t frames);
  bool RunUntil(std::string_view name, double seconds);

  // The handlers of the command table (driver_commands.cpp), one per command or family of commands.
  friend std::span<const DriverCommand> DriverCommands();
  bool Usage(const CommandCall& call, std::ostream& out);
  bool Wait(const CommandCall& call, std::ostream& out);
  bool Frames(const CommandCall& call, std::ostream& out);
  bool Focus(const CommandCall& call, std::ostream& out);
  bool Network(const CommandCall& call, std::ostream& out);
  bool Clock(const CommandCall& call, std::ostream& out);
  bool Restart(const CommandCall& call, std::ostream& out);
  bool Pointer(const CommandCall& call, std::ostream& out);  // tap, press, release
  bool Key(const CommandCall& call, std::ostream& out);
  bool NodeQuery(const CommandCall& call, std::ostream& out);  // text, active
  bool Tree(const CommandCall& call, std::ostream& out);
  bool Prefs(const CommandCall& call, std::ostream& out);
  bool PrefSet(const CommandCall& call, std::ostream& out);
  bool Dump(const CommandCall& call, std::ostream& out);
  bool Log(const CommandCall& call, std::ostream& out);
  bool Until(const CommandCall& call, std::ostream& out);
  bool Videos(const CommandCall& call, std::ostream& out);
  bool Type(const CommandCall& call, std::ostream& out);
  bool Screenshot(const CommandCall& call, std::ostream& out);
  bool Layout(const CommandCall& call, std::ostream& out);

  DriverOptions options_;
  GameOptions gameOptions_;
  std::unique_ptr<devserver::PublisherApi> publisher_;
  // Made anew for every start of the game, so no answer of a run reaches the next one: the way to the
  // publisher, and the switch in front of it that `network off|on` (and --offline) cuts.
  std::unique_ptr<engine::Http> publisherHttp_;
  std::unique_ptr<engine::SwitchedHttp> http_;
  bool networkOn_ = true;
  engine::ScriptedDevice device_;
  std::filesystem::path tempDir_;
  std::unique_ptr<engine::DataFolder> folder_;  // held for the driver's life, restarts included
  engine::LogCapture log_;
  std::unique_ptr<GameApp> app_;
  std::function<void()> frameHook_;
  // Rewarded videos the script plays (`rv`); none until a script offers them, as without an ad network.
  std::unique_ptr<ScriptedRewardedVideo> videos_;
  std::set<engine::Button*> heldButtons_;  // pressed by `press` and not released yet
  // The label layout the `layout` check measures with, made on its first use.
  std::unique_ptr<TextLayout> textLayout_;
};

}  // namespace game
