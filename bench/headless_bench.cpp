// The headless game at full speed, as scripted runs, the simulator and CI play it: an hour of idle play
// and ten minutes of tapping, each on the real SQLite store in a data folder and, beside it in the same
// run, on the in-memory store, so that the store's share of the time shows. The figure to read is
// x_real_time: game seconds per wall-clock second (budget: at least 3,000).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/online_game.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"

namespace {

enum class Store { Memory, Sqlite };

// Plays `seconds` of game time at the driver's fixed step, moving the device clock with every frame as
// the driver does; with `tapEvery` > 0 the attack button is tapped at that interval. The game's outside
// services answer, as in a scripted run.
void PlayHeadless(benchmark::State& state, Store store, double seconds, double tapEvery) {
  double played = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<bench::OnlineGame>(store == Store::Sqlite);
    engine::Engine& engine = game->engine();
    engine::Button* attack = engine.Find("attackBtn")->GetComponent<engine::Button>();
    const double step = engine.fixedStep();
    const auto frames = static_cast<uint64_t>(seconds / step + 0.5);
    const uint64_t tapFrames = tapEvery > 0 ? static_cast<uint64_t>(tapEvery / step + 0.5) : 0;
    state.ResumeTiming();

    for (uint64_t i = 0; i < frames; ++i) {
      if (tapFrames > 0 && i % tapFrames == 0) engine.QueueInput([attack] { attack->Tap(); });
      game->Step();
    }
    played += seconds;

    state.PauseTiming();
    game.reset();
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
