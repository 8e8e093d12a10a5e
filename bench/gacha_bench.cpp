// A gacha purchase as the player makes it: eleven weapon draws paid with gems, the rank of each rolled
// from the seeded source, the result grid rebuilt (the last purchase's tiles freed, eleven made, laid
// out and set to reveal) and the player stats recomputed. Target: under a millisecond of game logic.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "game/app/game_app.h"
#include "game/core/data_ctrl.h"
#include "game/progression/gacha_manager.h"

namespace {

void BM_GachaDrawOfElevenWithResultGrid(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::ScriptedDevice device;
  std::string error;
  auto app = game::GameApp::Create({}, device, error);
  if (!app) {
    state.SkipWithError(error.c_str());
    return;
  }
  app->Start();
  app->LoadGameScene();
  for (int i = 0; i < 5; ++i) app->engine().Step();
  game::GachaManager* gacha = game::GachaManager::Instance;
  if (gacha == nullptr) {
    state.SkipWithError("the game scene has no gacha");
    return;
  }
  bench::AllocationReport report(state);
  for (auto _ : state) {
    game::DataCtrl::Gem = 100;
    gacha->OnGachaButtonClicked(game::GachaType::Weapon, 11, false, 100);
    benchmark::DoNotOptimize(gacha->resultTiles().data());
  }
  state.counters["tiles"] = static_cast<double>(gacha->resultTiles().size());
}
BENCHMARK(BM_GachaDrawOfElevenWithResultGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
