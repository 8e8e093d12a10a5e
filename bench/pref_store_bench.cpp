// The preference store on the frame's path: the end-of-frame commit (budget: p99 under 100 µs at
// 60 Hz), what the frame pays for it (the writer's thread does the SQL) and the reads that managers make
// many times per frame (no allocation for numbers).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/alloc_counter.h"
#include "bench/frame_stats.h"
#include "engine/store/sqlite_pref_store.h"
#include "engine/store/testing/temp_folder.h"

namespace {

// A save the size of a late game's: a few hundred keys of every type.
std::unique_ptr<engine::SqlitePrefStore> OpenFilledStore(const engine::TempFolder& folder) {
  auto store = engine::SqlitePrefStore::Open(folder / "prefs.sqlite3");
  for (int i = 0; i < 300; ++i) {
    store->SetInt("upgrade_level_" + std::to_string(i), i);
    store->SetFloat("weapon_power_" + std::to_string(i), static_cast<float>(i) * 1.25f);
    store->SetString("mission_" + std::to_string(i), "1.2345678901234E+45");
  }
  store->Save();
  return store;
}

// A frame that earned gold, advanced a timer and changed the big-number text of the score.
void BM_SqliteSaveThreeDirtyKeys(benchmark::State& state) {
  engine::TempFolder folder;
  auto store = OpenFilledStore(folder);
  int frame = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    ++frame;
    store->SetInt("gem", frame);
    store->SetFloat("fever_gauge", static_cast<float>(frame) * 0.01f);
    store->SetString("gold", frame % 2 ? "9.87654321098765E+120" : "9.87654321098766E+120");
    store->CommitFrame(frame / 60.0);
  }
}
BENCHMARK(BM_SqliteSaveThreeDirtyKeys);

// The same commit paced as the window paces frames, 60 a second, so that the log grows, the checkpoint
// thread copies it back and the log starts over while the game keeps committing: the 99th percentile
// (budget: 100 us) shows what those moments cost the frame. Ten seconds: 600 commits.
void BM_SqliteCommitThreeKeysPaced60Hz(benchmark::State& state) {
  engine::TempFolder folder;
  auto store = OpenFilledStore(folder);
  bench::FrameStats stats(state, 600);
  auto next = std::chrono::steady_clock::now();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    store->SetInt("gem", frame);
    store->SetFloat("fever_gauge", static_cast<float>(frame) * 0.01f);
    store->SetString("gold", frame % 2 ? "9.87654321098765E+120" : "9.87654321098766E+120");
    stats.Begin();
    store->CommitFrame(frame / 60.0);
    stats.End();
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
}
BENCHMARK(BM_SqliteCommitThreeKeysPaced60Hz)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

// Most frames write nothing; their commit must cost next to nothing.
void BM_SqliteSaveNothingDirty(benchmark::State& state) {
  engine::TempFolder folder;
  auto store = OpenFilledStore(folder);
  bench::AllocationReport report(state);
  double time = 0;
  for (auto _ : state) store->CommitFrame(time += 1.0 / 60);
}
BENCHMARK(BM_SqliteSaveNothingDirty);

void BM_SqliteGetIntHotKey(benchmark::State& state) {
  engine::TempFolder folder;
  auto store = OpenFilledStore(folder);
  store->SetInt("gem", 1234);
  bench::AllocationReport report(state);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("gem"));
}
BENCHMARK(BM_SqliteGetIntHotKey);

// The argument is the text's length: short texts fit in the returned string itself, long ones cost the
// one allocation of the copy handed to the caller.
void BM_SqliteGetStringHotKey(benchmark::State& state) {
  engine::TempFolder folder;
  auto store = OpenFilledStore(folder);
  store->SetString("gold", std::string(static_cast<size_t>(state.range(0)), '9'));
  bench::AllocationReport report(state);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("gold"));
}
BENCHMARK(BM_SqliteGetStringHotKey)->Arg(12)->Arg(64);

}  // namespace
