// A steady fight, frame by frame: the player attacks as fast as the cool-down lets it, holds parry now
// and then, runs out of stamina (which shows a message) while the opponent attacks, blocks and dodges.
// Damage numbers, sparks, pick-ups and messages come and go from their pools, and every victory and
// purchase reaches the analytics journal: the game runs with its outside services answering. Each
// iteration is one frame; 30,000 of them are measured after a warm-up, with their heap allocations
// (budget: 0; the connection probe's frames are reported apart), their median (budget: 5 us on the
// memory store, 20 us on the SQLite one) and their 99th percentile.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/alloc_counter.h"
#include "bench/frame_stats.h"
#include "bench/online_game.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/ads/ads_buff_manager.h"
#include "game/core/data_ctrl.h"
#include "game/effects/object_pooling_manager.h"

namespace {

constexpr int kFightFrames = 30000;
// At least two minutes and the first victory: every kind of event has happened once (a level up, a
// victory and its rewards, the first play-time mission, each kind of spark), so that what is measured
// is the steady fight.
constexpr int kWarmUpFrames = 7200;

class Fight {
 public:
  explicit Fight(bool sqlite) : game_(sqlite) {
    // The script below is the fight: auto-touch, on at every start, would play beside it.
    if (game::AdsBuffManager::Instance != nullptr) game::AdsBuffManager::Instance->SetAutoTouch(false);
    engine::Engine& engine = game_.engine();
    attack_ = engine.Find("attackBtn")->GetComponent<engine::Button>();
    parry_ = engine.Find("parryBtn")->GetComponent<engine::Button>();
  }

  engine::Engine& engine() { return game_.engine(); }
  uint64_t webExchanges() const { return game_.http().exchanges(); }

  // One frame of the fight script: a tap every 0.1 s, and parry held for half a second every four.
  void Frame() {
    engine::Engine& engine = game_.engine();
    const int phase = frame_ % 240;
    if (phase == 200) {
      engine::Button* parry = parry_;
      engine.QueueInput([parry] { parry->Press(); });
    } else if (phase == 230) {
      engine::Button* parry = parry_;
      engine.QueueInput([parry] { parry->Release(true); });
    } else if (frame_ % 6 == 0) {
      engine::Button* attack = attack_;
      engine.QueueInput([attack] { attack->Tap(); });
    }
    game_.Step();
    ++frame_;
  }

 private:
  bench::OnlineGame game_;
  engine::Button* attack_ = nullptr;
  engine::Button* parry_ = nullptr;
  int frame_ = 0;
};

void BM_SteadyFightFrame(benchmark::State& state) {
  const bool sqlite = state.range(0) == 1;
  state.SetLabel(sqlite ? "sqlite store" : "memory store");
  Fight fight(sqlite);
  for (int i = 0; i < kWarmUpFrames || game::DataCtrl::DestroyedOpponentSum < 1; ++i) fight.Frame();
  bench::FrameStats stats(state, kFightFrames);
  // The fight's own frames must not allocate. The few frames in which the SDK probes the connection
  // (a web request and its answer, twice a minute) are counted apart: a request is built per call.
  uint64_t fightAllocations = 0;
  uint64_t webAllocations = 0;
  uint64_t webFrames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    const uint64_t exchanges = fight.webExchanges();
    stats.Begin();
    fight.Frame();
    stats.End();
    const uint64_t made = bench::AllocationCount() - before;
    if (fight.webExchanges() != exchanges) {
      webAllocations += made;
      ++webFrames;
    } else {
      fightAllocations += made;
    }
  }
  state.counters["allocs"] = static_cast<double>(fightAllocations);
  state.counters["web_frames"] = static_cast<double>(webFrames);
  state.counters["web_allocs"] = static_cast<double>(webAllocations);
}
BENCHMARK(BM_SteadyFightFrame)->Arg(0)->Arg(1)->Iterations(kFightFrames);

// Pools, closed panels and hidden objects must cost a frame nothing: the same fight beside 10 and
// 1,000 more damage numbers that sit hidden in their pool.
void BM_FightFrameWithHiddenPooled(benchmark::State& state) {
  const auto hidden = static_cast<int>(state.range(0));
  Fight fight(false);
  game::ObjectPoolingManager& pools = *game::ObjectPoolingManager::instance;
  engine::Node& parent = *pools.DamageTextParents;
  for (int i = 0; i < hidden; ++i) {
    engine::Node& object = parent.AddChild(pools.DamageText.name);
    object.SetActive(false);
    if (pools.DamageText.build) pools.DamageText.build(object);
  }
  for (int i = 0; i < kWarmUpFrames; ++i) fight.Frame();
  bench::FrameStats stats(state, kFightFrames);
  for (auto _ : state) {
    stats.Begin();
    fight.Frame();
    stats.End();
  }
}
BENCHMARK(BM_FightFrameWithHiddenPooled)->Arg(10)->Arg(1000)->Iterations(kFightFrames);

}  // namespace
