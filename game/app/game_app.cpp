/*
 * Builds, starts and tears down one run of the game. Create loads the content, opens the store,
 * makes the platform and the engine, wires them together and registers the title and game scenes,
 * which Start and LoadGameScene then ask the engine to show. The scene builders read the content
 * by reference and the engine is handed raw pointers to the store, the device and the web client,
 * so the destructor takes the parts down in a fixed order instead of leaving it to the members.
 */
#include "game/app/game_app.h"

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/store/memory_pref_store.h"
#include "engine/store/sqlite_pref_store.h"
#include "game/core/data_ctrl.h"
#include "game/core/saved_value.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/screen_layers.h"
#include "game/scenes/title_scene.h"
#include "halvex/remote_config/hx_remote_config.h"
#include "platform/game_services/local_game_services.h"
#include "platform/platform.h"

namespace game {

std::unique_ptr<GameApp> GameApp::Create(const GameOptions& options, engine::Device& device,
                                         std::string& error) {
  // The constructor is private, and std::make_unique cannot reach it.
  std::unique_ptr<GameApp> app(new GameApp());
  app->options_ = options;
  ResetSavedValueWarnings();  // each run of the game reports a bad saved value once
  app->content_ = GameContent::Load(error);
  if (!app->content_) return nullptr;
  // Replaced before any scene is built, so the builders find the changed numbers.
  if (options.balancing) app->content_->balancing = *options.balancing;

  if (options.dataDir.empty() || options.memoryStore) {
    app->prefs_ = std::make_unique<engine::MemoryPrefStore>();
  } else {
    app->prefs_ = engine::SqlitePrefStore::Open(options.dataDir / "prefs.sqlite3");
  }
  app->platform_ = std::make_unique<platform::Platform>(options.settings, options.dataDir, &device);
  DataCtrl::DeclareDurability(*app->prefs_);
  app->engine_ = std::make_unique<engine::Engine>(options.seed);
  engine::Engine& engine = *app->engine_;
  // What the services were told during a frame reaches events.jsonl at its end.
  platform::Platform* journal = app->platform_.get();
  // The raw pointer holds because the destructor drops this subscription before the platform.
  app->endFrame_ = engine.OnLateWork().Subscribe([journal](float) { journal->EndFrame(); });
  engine.SetPrefStore(app->prefs_.get());
  engine.SetDevice(&device);
  engine.SetHttp(options.http);
  engine.SetCulture(options.culture);

  std::optional<platform::GameServicesSettings> services = options.gameServices;
  // Settings given in the options win; the data folder is asked only when none were given.
  if (!services && !options.dataDir.empty()) {
    std::string warning;
    services =
        platform::ReadGameServicesSettings(options.dataDir, options.headless, options.settings, warning);
    if (!warning.empty()) engine::Log::Warning("[GAME SERVICES] {}", warning);
  }
  if (services) {
    app->gameServices_ = std::make_unique<platform::LocalGameServices>(engine, *services);
    platform::GameServices::SetCurrent(app->gameServices_.get());
  }

  // The builders run at scene loads, after Create has returned. The reference stays good because
  // content_ lives inside the heap-held app and outlasts the engine.
  const GameContent& content = *app->content_;
  engine.RegisterScene(kTitleScene, "Title", [&content](engine::Scene& scene) {
    BuildTitleScene(scene, content);
    AssignScreenLayers(scene.root());
    AssignScreenLayers(scene.engine().persistentRoot());
  });
  engine.RegisterScene(kGameScene, "Game", [&content](engine::Scene& scene) {
    BuildGameScene(scene, content);
    AssignScreenLayers(scene.root());
  });
  return app;
}

GameApp::~GameApp() {
  // The engine goes first: its objects write to the store while they are destroyed.
  endFrame_ = {};
  engine_.reset();
  platform_.reset();
  // Another run may have put its own services in place since; only this run's are withdrawn.
  if (platform::GameServices::Current() == gameServices_.get()) platform::GameServices::SetCurrent(nullptr);
  gameServices_.reset();
  prefs_.reset();
}

void GameApp::Start() {
  // The overrides apply once every module of the title scene has registered its defaults, before any
  // of them starts and reads its switch.
  overrides_ = engine_->OnSceneLoaded().Subscribe([this](engine::Scene&) {
    // The exchange returns the old flag: false on the first scene load, which applies the
    // overrides, and true on later ones, which leave the values alone.
    if (std::exchange(overridesApplied_, true)) return;
    for (const auto& [key, value] : options_.remoteOverrides)
      halvex::HXRemoteConfig::OverrideDefaultValue(key, value);
  });
  engine_->LoadScene(kTitleScene);
}

void GameApp::LoadGameScene() {
  engine_->LoadScene(kGameScene);
}

}  // namespace game
