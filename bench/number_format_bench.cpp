// The number formats run several times per frame for the HUD, and the parser on every saved number that
// is read, so each is measured on a mix of the values the game sees, with its heap allocations.

#include <benchmark/benchmark.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/text/number_format.h"

namespace {

// Values the HUD and the save see: short ones as typed in balancing files, computed ones whose shortest
// texts have 16 or 17 digits, and gold far beyond the integers. The largest double, which prints 309
// digits, is measured on its own below.
constexpr std::array<double, 16> kValues = {
    1234.5,       0.25,      1e20,     -42.0,   1.005,        999999.5,      3.5e15,        0.0001,
    1234.5 * 1.1, 0.1 + 0.2, 1e20 / 3, 2.0 / 3, 123456.789e7, -98765.4321e3, 7.0 * 1.15e12, 2.5e33,
};
constexpr std::array<float, 8> kFloats = {0.1f, 0.75f, 3.14159274f, 1234.5f, 1e-3f, 16777216.0f, -2.5f, 0.3f};

constexpr const char* kPatternNames[] = {"#0", "0.#", "0.0", "0.00", "#,###0.0", "#,###0"};

void BM_FormatNumber(benchmark::State& state) {
  const auto pattern = static_cast<engine::NumberPattern>(state.range(0));
  const engine::Culture culture = engine::Culture::FromName("de-DE");
  state.SetLabel(kPatternNames[state.range(0)]);
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    engine::NumberText text = engine::FormatNumber(kValues[i++ % kValues.size()], pattern, culture);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatNumber)->DenseRange(0, 5);

// The longest text there is: 309 digits and 102 group separators.
void BM_FormatNumberLargestDouble(benchmark::State& state) {
  const engine::Culture culture = engine::Culture::FromName("fr-FR");
  double value = std::numeric_limits<double>::max();
  bench::AllocationReport report(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    engine::NumberText text = engine::FormatNumber(value, engine::NumberPattern::GroupedOneDecimal, culture);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatNumberLargestDouble);

void BM_FormatGeneral(benchmark::State& state) {
  const engine::Culture culture = engine::Culture::FromName("de-DE");
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    engine::NumberText text = engine::FormatGeneral(kValues[i++ % kValues.size()], culture);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatGeneral);

void BM_FormatGeneralFloat(benchmark::State& state) {
  const engine::Culture culture = engine::Culture::FromName("de-DE");
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    engine::NumberText text = engine::FormatGeneral(kFloats[i++ % kFloats.size()], culture);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatGeneralFloat);

void BM_FormatScientific(benchmark::State& state) {
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    engine::NumberText text = engine::FormatScientific(kValues[i++ % kValues.size()]);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatScientific);

// The texts a save holds: what FormatGeneral wrote, in a German culture.
void BM_ParseNumber(benchmark::State& state) {
  const engine::Culture culture = engine::Culture::FromName("de-DE");
  std::vector<std::string> texts;
  for (double value : kValues) texts.push_back(engine::FormatGeneral(value, culture).ToString());
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    auto value = engine::ParseNumber(texts[i++ % texts.size()], culture);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ParseNumber);

void BM_ParseInvariant(benchmark::State& state) {
  std::vector<std::string> texts;
  for (double value : kValues)
    texts.push_back(engine::FormatGeneral(value, engine::Culture::Invariant()).ToString());
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    auto value = engine::ParseInvariant(texts[i++ % texts.size()]);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ParseInvariant);

}  // namespace
