// The balancing simulator against the plain headless run it is built on: ten minutes of game time at
// 60 steps a second, each reported as a multiple of real time ("x_real_time"). The plain runs are the
// driver's frames with nobody playing, on a memory store (what the simulator uses) and on the real
// SQLite store in a data folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "driver/driver.h"
#include "engine/log/log.h"
#include "sim/simulation.h"

namespace {

constexpr double kGameSeconds = 600;

void RealTimeFactor(benchmark::State& state) {
  state.counters["x_real_time"] =
      benchmark::Counter(kGameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SimTenMinutes(benchmark::State& state) {
  engine::Log::SetConsole(false);
  sim::SimConfig config;
  config.policy = static_cast<sim::SimPolicy>(state.range(0));
  config.hours = kGameSeconds / 3600;
  for (auto _ : state) {
    std::string error;
    auto run = sim::Simulation::Create(config, error);
    if (!run) {
      state.SkipWithError(error.c_str());
      return;
    }
    run->Run();
    benchmark::DoNotOptimize(run->samples().back().gold);
  }
  RealTimeFactor(state);
}
// 0 tapper, 1 parrier, 2 idle.
BENCHMARK(BM_SimTenMinutes)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_HeadlessTenMinutes(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const bool memoryStore = state.range(0) == 1;
  const auto dir = std::filesystem::temp_directory_path() / "arenhold-bench-headless";
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    game::DriverOptions options;
    options.startInGame = true;
    options.memoryStore = memoryStore;
    options.dataDir = dir;
    options.now = "2026-03-02T23:00:00Z";
    options.tzOffsetMinutes = 0;
    std::string error;
    auto driver = game::Driver::Create(options, error);
    if (!driver) {
      state.SkipWithError(error.c_str());
      return;
    }
    driver->Advance(static_cast<uint64_t>(kGameSeconds * 60));
  }
  std::filesystem::remove_all(dir);
  RealTimeFactor(state);
}
// 0 the real SQLite store, 1 a memory store.
BENCHMARK(BM_HeadlessTenMinutes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
