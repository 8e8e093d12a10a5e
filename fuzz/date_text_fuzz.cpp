// Saved dates and the time server's answers are outside input: any bytes must parse or be refused, and
// a date we read must read back from the text we would save.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/date_time.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::TimeSpan offset = engine::TimeSpan::FromTicks(90 * engine::TimeSpan::kTicksPerMinute);
  if (auto date = engine::DateTime::ParseInvariant(text, offset)) {
    if (!engine::DateTime::ParseInvariant(date->ToInvariantString(), offset)) std::abort();
  }
  if (auto date = engine::DateTime::ParseIso8601(text, offset)) {
    if (!engine::DateTime::ParseIso8601(date->ToIso8601(offset), offset)) std::abort();
  }
  return 0;
}
