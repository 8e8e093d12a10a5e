// The headless game at full speed, as scripted runs, the simulator and CI play it: an hour of idle play
// and ten minutes of tapping, each on the real SQLite store in a data folder and, beside it in the same
// run, on the in-memory store, so that the store's share of the time shows. The figure to read is
// x_real_time: game seconds per wall-clock second (budget: at least 3,000).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/device/test_device.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/store/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "game/app/game_app.h"

namespace {

enum class Store { Memory, Sqlite };

// Plays `seconds` of game time at the driver's fixed step, moving the device clock with every frame as
// the driver does; with `tapEvery` > 0 the attack button is tapped at that interval.
void PlayHeadless(benchmark::State& state, Store store, double seconds, double tapEvery) {
  engine::Log::SetConsole(false);
  double played = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<engine::TempFolder>();
    engine::TestDevice device;
    game::GameOptions options;
    if (store == Store::Sqlite) options.dataDir = folder->Path();
    std::string error;
    auto app = game::GameApp::Create(options, device, error);
    if (!app) {
      state.SkipWithError(error.c_str());
      return;
    }
    app->Start();
    app->LoadGameScene();
    engine::Engine& engine = app->engine();
    engine::Button* attack = engine.Find("attackBtn")->GetComponent<engine::Button>();
    const double step = engine.fixedStep();
    const auto frames = static_cast<uint64_t>(seconds / step + 0.5);
    const uint64_t tapFrames = tapEvery > 0 ? static_cast<uint64_t>(tapEvery / step + 0.5) : 0;
    const engine::TimeSpan deviceStep = engine::TimeSpan::FromSeconds(step);
    state.ResumeTiming();

    for (uint64_t i = 0; i < frames; ++i) {
      if (tapFrames > 0 && i % tapFrames == 0) engine.QueueInput([attack] { attack->Tap(); });
      device.Advance(deviceStep);
      engine.Step();
    }
    played += seconds;

    state.PauseTiming();
    engine.Quit();
    app.reset();
    folder.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}

void BM_HeadlessHour(benchmark::State& state) {
  const auto store = static_cast<Store>(state.range(0));
  state.SetLabel(store == Store::Sqlite ? "sqlite store" : "memory store");
  PlayHeadless(state, store, 3600, 0);
}
BENCHMARK(BM_HeadlessHour)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessTapEveryTenthTenMinutes(benchmark::State& state) {
  const auto store = static_cast<Store>(state.range(0));
  state.SetLabel(store == Store::Sqlite ? "sqlite store" : "memory store");
  PlayHeadless(state, store, 600, 0.1);
}
BENCHMARK(BM_HeadlessTapEveryTenthTenMinutes)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
