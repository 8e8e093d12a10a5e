#include "game/app/game_app.h"

#include "engine/device/device.h"
#include "engine/store/memory_pref_store.h"
#include "engine/store/sqlite_pref_store.h"
#include "game/core/saved_value.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/title_scene.h"
#include "halvex/remote_config/hx_remote_config.h"

namespace game {

std::unique_ptr<GameApp> GameApp::Create(const GameOptions& options, engine::Device& device,
                                         std::string& error) {
  std::unique_ptr<GameApp> app(new GameApp());
  app->options_ = options;
  ResetSavedValueWarnings();  // each run of the game reports a bad saved value once
  app->content_ = GameContent::Load(error);
  if (!app->content_) return nullptr;

  if (options.dataDir.empty()) {
    app->prefs_ = std::make_unique<engine::MemoryPrefStore>();
  } else {
    app->prefs_ = engine::SqlitePrefStore::Open(options.dataDir / "prefs.sqlite3");
  }
  app->engine_ = std::make_unique<engine::Engine>(options.seed);
  engine::Engine& engine = *app->engine_;
  engine.SetPrefStore(app->prefs_.get());
  engine.SetDevice(&device);
  engine.SetCulture(options.culture);

  const GameContent& content = *app->content_;
  engine.RegisterScene(kTitleScene, "Title",
                       [&content](engine::Scene& scene) { BuildTitleScene(scene, content); });
  engine.RegisterScene(kGameScene, "Game",
                       [&content](engine::Scene& scene) { BuildGameScene(scene, content); });
  return app;
}

GameApp::~GameApp() {
  // The engine goes first: its objects write to the store while they are destroyed.
  engine_.reset();
  prefs_.reset();
}

void GameApp::Start() {
  engine_->LoadScene(kTitleScene);
  for (const auto& [key, value] : options_.remoteOverrides)
    halvex::HXRemoteConfig::OverrideDefaultValue(key, value);
}

void GameApp::LoadGameScene() {
  engine_->LoadScene(kGameScene);
}

}  // namespace game
