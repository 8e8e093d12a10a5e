// Text work of the HUD and of every scene load: the big-number display beside a plain ostringstream
// rendering of the same rule (what the display would cost written the obvious way), and the parse of
// the shipped localization table, which runs on every scene load and language change.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/content/content_directory.h"
#include "engine/text/culture.h"
#include "game/presentation/big_number.h"
#include "game/presentation/localization_manager.h"

namespace {

// Gold, EXP and hit points as the HUD shows them over a long game.
constexpr std::array<double, 8> kValues = {0, 999, 12345, 999950, 4.2e9, 2.5e16, -5000, 1.63e20};

// The display's rule written with the standard streams: render the whole number, divide by 1000 per
// unit, then one optional decimal and the unit.
std::string ChangeNumberWithStream(double value) {
  std::ostringstream whole;
  whole.imbue(std::locale::classic());
  whole << std::fixed << std::setprecision(0) << std::round(value);
  double x = std::stod(whole.str());
  size_t unit = 0;
  if (x >= 1000) {
    while (unit < game::kEnglishUnitCount - 1) {
      ++unit;
      x /= 1000.0;
      if (x < 1000) break;
    }
  }
  std::ostringstream out;
  out.imbue(std::locale::classic());
  const double tenths = std::round(x * 10.0);
  if (std::fmod(tenths, 10.0) == 0) {
    out << std::fixed << std::setprecision(0) << tenths / 10.0;
  } else {
    out << std::fixed << std::setprecision(1) << tenths / 10.0;
  }
  out << game::EnglishUnit(unit);
  return out.str();
}

void BM_ChangeNumberBesideStream(benchmark::State& state) {
  const bool stream = state.range(0) == 1;
  state.SetLabel(stream ? "ostringstream" : "ChangeNumber");
  const engine::Culture culture = engine::Culture::FromName("en-US");
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    const double value = kValues[i++ % kValues.size()];
    std::string text = stream ? ChangeNumberWithStream(value) : game::ChangeNumber(value, culture);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChangeNumberBesideStream)->Arg(0)->Arg(1);

void BM_LocalizationParseShippedTable(benchmark::State& state) {
  const engine::ContentFile file = engine::ReadContentFile(game::LocalizationManager::kResource);
  if (!file.text) {
    state.SkipWithError(file.error.c_str());
    return;
  }
  game::LocalizationTable table;
  for (auto _ : state) {
    table.clear();
    game::LocalizationManager::Parse(*file.text, table);
    benchmark::DoNotOptimize(table);
  }
  state.counters["rows"] = static_cast<double>(table.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.text->size()));
}
BENCHMARK(BM_LocalizationParseShippedTable)->Unit(benchmark::kMicrosecond);

}  // namespace
