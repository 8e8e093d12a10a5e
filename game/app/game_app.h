#pragma once
// One run of the game, the same for the desktop build, the headless driver and scenario tests: the
// engine, the preference store, the scenes and the content they need. The caller owns the device (so
// a driver can move its clock across restarts) and drives the frames.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/settings/settings.h"
#include "engine/text/culture.h"
#include "game/content/game_content.h"
#include "platform/game_services/game_services_settings.h"

namespace engine {
class Device;
class Http;
class PrefStore;
}  // namespace engine

namespace platform {
class LocalGameServices;
class Platform;
}  // namespace platform

namespace game {

struct GameOptions {
  // The folder of the save (prefs.sqlite3); empty keeps the save in memory (tests).
  std::filesystem::path dataDir;
  // The save stays in memory even with a data folder (logs and journals still go there): the
  // balancing simulator plays hours in seconds and keeps nothing.
  bool memoryStore = false;
  // Replaces content/balancing.json for this run (the simulator compares a changed one).
  std::optional<BalancingConfig> balancing;
  uint64_t seed = 0x5eed;
  engine::Culture culture = engine::Culture::Invariant();
  // Remote-configuration defaults replaced before anything reads them (KEY, VALUE as text).
  std::vector<std::pair<std::string, std::string>> remoteOverrides;
  // Where the outside services are and their keys; empty: every service is offline.
  engine::Settings settings;
  // The web client (owned by the caller, outliving the game); null: no requests at all.
  engine::Http* http = nullptr;
  // Nobody sees a window: a sign-in that would ask the player takes its outcome from the settings.
  bool headless = true;
  // The game services' folders and sign-in outcome; unset reads them from the settings for the data
  // folder (none without a data folder, so in-memory tests run without game services).
  std::optional<platform::GameServicesSettings> gameServices;
};

class GameApp {
 public:
  // Null with `error` set (naming the file) when content the game cannot start without is missing.
  static std::unique_ptr<GameApp> Create(const GameOptions& options, engine::Device& device,
                                         std::string& error);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Shows the title scene; the remote overrides apply as soon as the SDK exists.
  void Start();
  // What a tap on the title does once its delay has passed.
  void LoadGameScene();

  engine::Engine& engine() { return *engine_; }
  engine::PrefStore& prefs() { return *prefs_; }
  platform::Platform& platform() { return *platform_; }
  // Null when this run has no game services.
  platform::LocalGameServices* gameServices() { return gameServices_.get(); }

 private:
  GameApp() = default;

  std::unique_ptr<engine::PrefStore> prefs_;
  std::unique_ptr<platform::Platform> platform_;
  engine::Subscription endFrame_;
  engine::Subscription overrides_;
  bool overridesApplied_ = false;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<platform::LocalGameServices> gameServices_;
  std::optional<GameContent> content_;
  GameOptions options_;
};

}  // namespace game
