/*
 * Turns a stored date text into a date without failing: unreadable text becomes the minimum date,
 * so it looks extremely old.
 */
#include "halvex/utils/date_utils.h"

#include "engine/log/log.h"

namespace halvex {

engine::DateTime DateUtils::ConvertInvariant(std::string_view text, engine::TimeSpan localOffset) {
  if (auto parsed = engine::DateTime::ParseInvariant(text, localOffset)) return *parsed;
  engine::Log::Warning("Current date is not stored with InvariantCulture format!");
  return engine::DateTime::MinValue();
}

}  // namespace halvex
