// The store rewrites "LastConnexion" every second and reads saved dates at start: the invariant text
// must format without the heap and parse cheaply.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/text/date_time.h"

namespace {

// Each benchmark that formats copies this value first, so its run starts from the same instant.
const engine::DateTime kSample(2024, 3, 7, 13, 5, 9, 750, engine::DateTimeKind::Local);

void BM_DateTimeFormatInvariant(benchmark::State& state) {
  bench::AllocationReport report(state);
  engine::DateTime value = kSample;
  engine::DateTime::InvariantBuffer buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value.FormatInvariant(buffer));
    // Moves on one second per pass, from 13:05:09.750 to 13:05:10.750 and so on, so no two passes
    // format the same value.
    value = value.AddSeconds(1);
  }
}
BENCHMARK(BM_DateTimeFormatInvariant);

// Takes no caller's buffer, unlike BM_DateTimeFormatInvariant; comparing the two shows what that
// convenience costs.
void BM_DateTimeToInvariantString(benchmark::State& state) {
  bench::AllocationReport report(state);
  engine::DateTime value = kSample;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value.ToInvariantString());
    value = value.AddSeconds(1);
  }
}
BENCHMARK(BM_DateTimeToInvariantString);

void BM_DateTimeInvariantRoundTrip(benchmark::State& state) {
  bench::AllocationReport report(state);
  engine::DateTime value = kSample;
  engine::DateTime::InvariantBuffer buffer;
  for (auto _ : state) {
    // Parses the text just formatted, so the figure covers both directions; subtract
    // BM_DateTimeFormatInvariant's time to estimate parsing alone.
    auto back = engine::DateTime::ParseInvariant(value.FormatInvariant(buffer), engine::TimeSpan::Zero());
    benchmark::DoNotOptimize(back);
    value = value.AddSeconds(1);
  }
}
BENCHMARK(BM_DateTimeInvariantRoundTrip);

// The text is constant, so only parsing is timed; its Z marks UTC, while the offset passed in is
// nine hours.
void BM_DateTimeParseIso8601(benchmark::State& state) {
  bench::AllocationReport report(state);
  for (auto _ : state) {
    auto parsed = engine::DateTime::ParseIso8601("2024-03-07T14:05:09.000Z", engine::TimeSpan::FromHours(9));
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_DateTimeParseIso8601);

}  // namespace
