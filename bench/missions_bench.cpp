// The daily missions in a fight: every blow reports its damage, and a mission still short of its target
// changes the record, which is written once at the frame's end. Such a frame must allocate nothing once
// the record's buffer has grown, with the in-memory store and with the real one.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/app/game_app.h"
#include "game/rewards/daily_mission_manager.h"

namespace {

// A training fight whose first shown mission is the damage one with a target no fight reaches: every
// blow moves it, so every blow's frame saves the record. Arg 1 keeps the save in a real store.
void BM_FightFrameWithMissionProgress(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::ScriptedDevice device;
  game::GameOptions options;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("arenhold-missions-bench-" + std::to_string(::getpid()));
  if (state.range(0) == 1) {
    std::filesystem::remove_all(folder);
    options.dataDir = folder;
  }
  std::string error;
  {
    auto app = game::GameApp::Create(options, device, error);
    app->Start();
    app->LoadGameScene();
    engine::Engine& engine = app->engine();
    for (int i = 0; i < 90; ++i) engine.Step();  // past the missions' start-up
    game::DailyMissionManager& missions = *game::DailyMissionManager::instance;
    game::DailyMissionData& damage = missions.activeMissions.at(game::DailyMissionManager::kHiddenRows);
    damage.missionId = "D_Deal_Damage";
    damage.localizationID = "deal_x_damage";
    damage.targetAmount = damage.dynamicAmount = 1e15;
    damage.currentAmount = 0;
    damage.isCompleted = false;
    engine::Button* attack = engine.Find("attackBtn")->GetComponent<engine::Button>();
    auto frame = [&](int i) {
      if (i % 6 == 0) engine.QueueInput([attack] { attack->Tap(); });
      engine.Step();
    };
    for (int i = 0; i < 600; ++i) frame(i);
    const double before = damage.currentAmount;
    int i = 0;
    {
      bench::AllocationReport report(state);
      for (auto _ : state) frame(i++);
    }
    // The measured frames did move the mission (and so saved it).
    state.counters["damageReported"] = damage.currentAmount - before;
  }
  if (state.range(0) == 1) std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FightFrameWithMissionProgress)->Arg(0)->Arg(1);

// One report that moves a mission and the record's save, without the rest of the frame.
void BM_MissionReportAndSave(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::ScriptedDevice device;
  std::string error;
  auto app = game::GameApp::Create({}, device, error);
  app->Start();
  app->LoadGameScene();
  for (int i = 0; i < 90; ++i) app->engine().Step();
  game::DailyMissionManager& missions = *game::DailyMissionManager::instance;
  game::DailyMissionData& damage = missions.activeMissions.at(game::DailyMissionManager::kHiddenRows);
  damage.missionId = "D_Deal_Damage";
  damage.targetAmount = 1e15;
  for (int i = 0; i < 10; ++i) {
    missions.UpdateMissionProgress("D_Deal_Damage", 12345);
    missions.Save();
  }
  bench::AllocationReport report(state);
  for (auto _ : state) {
    missions.UpdateMissionProgress("D_Deal_Damage", 12345);
    missions.Save();
  }
}
BENCHMARK(BM_MissionReportAndSave);

}  // namespace
