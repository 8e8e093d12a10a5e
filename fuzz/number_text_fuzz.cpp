// Saved numbers are texts a player can edit: every reader must take any bytes, and whatever it reads
// must survive being written back and read again in the same culture.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const engine::Culture cultures[] = {engine::Culture::Invariant(), engine::Culture::FromName("de-DE"),
                                             engine::Culture::FromName("fr-FR"),
                                             engine::Culture::FromName("en-US")};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ParseInvariant(text);
  engine::ParseInt32(text);
  for (const engine::Culture& culture : cultures) {
    const auto value = engine::ParseNumber(text, culture);
    if (!value || !std::isfinite(*value)) continue;
    const auto written = engine::FormatGeneral(*value, culture);
    if (!engine::ParseNumber(written.View(), culture)) std::abort();  // our own text must read back
    engine::FormatNumber(*value, engine::NumberPattern::GroupedOneDecimal, culture);
    engine::FormatScientific(*value);
  }
  return 0;
}
