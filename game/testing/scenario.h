#pragma once
// A game run for scenario tests: the real scenes on an in-memory store, a scripted device clock that
// moves with the frames, and a fixed seed. Tests tap and wait as a player would and read back the
// store, the nodes and the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "game/ads/ads_buff_manager.h"
#include "game/app/game_app.h"

namespace game::testing {

class Scenario {
 public:
  // Auto-touch comes on at every start of the game scene, as for a player. A test that plays the fight
  // through its buttons says so (ByHand): the switch goes off as soon as the scene has started.
  enum class Touch { Auto, ByHand };

  explicit Scenario(GameOptions options = {}, Touch touch = Touch::Auto) : touch_(touch) {
    // A fresh save meets the first-fight tutorial, which holds the opponent and hides the menus: a
    // scenario plays past it unless it sets "InputTutorial" itself.
    const bool choosesTutorial =
        std::any_of(options.remoteOverrides.begin(), options.remoteOverrides.end(),
                    [](const auto& entry) { return entry.first == "InputTutorial"; });
    if (!choosesTutorial) options.remoteOverrides.emplace_back("InputTutorial", "0");
    std::string error;
    app_ = GameApp::Create(options, device, error);
    if (!app_) ADD_FAILURE() << error;
  }

  // Title, then straight on to the game scene, as a tap on the title leads there.
  void StartInGame() {
    app_->Start();
    LoadGameScene();
  }
  // The game scene (again), with auto-touch as this scenario plays.
  void LoadGameScene() {
    app_->LoadGameScene();
    if (touch_ == Touch::ByHand && AdsBuffManager::Instance != nullptr)
      AdsBuffManager::Instance->SetAutoTouch(false);
  }
  void StartInTitle() { app_->Start(); }

  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      device.Advance(engine::TimeSpan::FromSeconds(engine().fixedStep()));
      engine().Step();
    }
  }
  // Whole frames until `seconds` of game time have passed since now.
  void Seconds(double seconds) {
    const double end = engine().clock().time + seconds - 1e-9;
    while (engine().clock().time < end) Frames(1);
  }

  engine::Engine& engine() { return app_->engine(); }
  engine::PrefStore& prefs() { return app_->prefs(); }
  GameApp& app() { return *app_; }

  engine::ScriptedDevice device;
  engine::LogCapture log;

 private:
  Touch touch_;
  std::unique_ptr<GameApp> app_;
};

}  // namespace game::testing
