// Frame-loop costs: resuming many live routines in one frame and raising an event.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/event/event.h"
#include "engine/loop/engine.h"

namespace {

struct Owner : engine::Behaviour {};

engine::Routine EveryFrame(int* counter) {
  for (;;) {
    co_await engine::NextFrame();
    ++*counter;
  }
}

// 10,000 routines all due in the same frame, resumed by one routine step.
void BM_RoutineStep10000(benchmark::State& state) {
  engine::Engine e;
  auto& owner = e.CreateNode("owner").AddComponent<Owner>();
  int counter = 0;
  for (int i = 0; i < 10000; ++i) owner.StartCoroutine(EveryFrame(&counter));
  uint64_t frame = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    ++frame;
    const double t = static_cast<double>(frame) / 60.0;
    e.routines().SetTime(frame, t, t);
    e.routines().Tick();
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineStep10000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise10Subscribers(benchmark::State& state) {
  engine::Event<double> changed;
  std::vector<engine::Subscription> subs;
  double sum = 0;
  for (int i = 0; i < 10; ++i) subs.push_back(changed.Subscribe([&sum](double v) { sum += v; }));
  bench::AllocationReport report(state);
  for (auto _ : state) changed.Raise(1.0);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise10Subscribers);

}  // namespace
