// The challenge duel's frames: the countdown, its bar and text, the faster opponent and the full-damage
// blows, which must cost no more than a training frame and allocate nothing once running.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/app/game_app.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"

namespace {

// A duel at rung 1 in its fighting phase; neither fighter can fall and the clock never runs out, so
// every measured frame is a frame of the same steady duel.
void BM_ChallengeDuelFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::ScriptedDevice device;
  std::string error;
  auto app = game::GameApp::Create({}, device, error);
  app->Start();
  app->LoadGameScene();
  engine::Engine& engine = app->engine();
  for (int i = 0; i < 10; ++i) engine.Step();
  game::DataCtrl::PlayerMaxHp = 1e30;
  game::ChallengeManager& ladder = *game::ChallengeManager::instance;
  ladder.ChallengePanelOnOff();
  ladder.ChallengeStartBtn();
  game::OpponentManager& opponent = *game::OpponentManager::instance;
  engine::Button* attack = engine.Find("attackBtn")->GetComponent<engine::Button>();
  auto frame = [&](int i) {
    ladder.challengeRemainTime = 30;
    opponent.opponentHp = opponent.opponentMaxHp;
    if (i % 6 == 0) engine.QueueInput([attack] { attack->Tap(); });
    engine.Step();
  };
  for (int i = 0; i < 600; ++i) frame(i);
  int i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) frame(i++);
  state.counters["inDuel"] = game::GameManager::InChallenge() && !ladder.isResultOn ? 1 : 0;
}
BENCHMARK(BM_ChallengeDuelFrame);

}  // namespace
