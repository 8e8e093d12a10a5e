/*
 * Judges one stored entry against the table row for its key, in two stages. The switch first
 * checks the stored type and, for numbers and dates kept as text, that the text parses. Kinds that
 * leave a value in `number` then share one range check at the end. The result is an empty string
 * for an acceptable entry, or a message that opens with the key, and nothing is kept between
 * calls.
 */
#include "game/core/saved_value_checks.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/text/culture.h"
#include "engine/text/date_time.h"
#include "engine/text/number_format.h"
#include "game/core/data_ctrl.h"

namespace game {
namespace {

std::string_view TypeName(engine::PrefType type) {
  switch (type) {
    case engine::PrefType::Int:
      return "int";
    case engine::PrefType::Float:
      return "float";
    case engine::PrefType::String:
      return "text";
  }
  return "?";
}

}  // namespace

std::string SavedValueChecks::Problem(const engine::PrefEntry& entry) {
  const std::string& key = entry.key;
  // DataCtrl's table, the one the game reads with.
  const SavedValueInfo* info = SavedValueInfo::Find(key);
  // Keys the gateway does not know (items, cues, the SDK) may hold anything.
  if (info == nullptr) return {};
  auto wrongType = [&](std::string_view wanted) {
    return fmt::format("{}: holds {} where the game keeps {}", key, TypeName(entry.type), wanted);
  };
  // Stays empty for flags, dates and plain text, which is how those kinds skip the range check.
  std::optional<double> number;
  switch (info->kind()) {
    case SavedKind::Int:
      if (entry.type != engine::PrefType::Int) return wrongType("a whole number");
      number = entry.intValue;
      break;
    case SavedKind::Bool:
      if (entry.type != engine::PrefType::Int) return wrongType("0 or 1");
      if (entry.intValue != 0 && entry.intValue != 1)
        return fmt::format("{}: {} is neither 0 nor 1", key, entry.intValue);
      break;
    case SavedKind::Float:
      if (entry.type != engine::PrefType::Float) return wrongType("a number");
      // Infinity has to be caught here: against an infinite upper bound the range check below
      // would let it pass.
      if (!std::isfinite(entry.floatValue))
        return fmt::format("{}: {} is not a finite number", key, entry.floatValue);
      number = entry.floatValue;
      break;
    case SavedKind::NumberText: {
      if (entry.type != engine::PrefType::String) return wrongType("a number as text");
      // Read as the gateway reads it: tolerant of the culture it was written under.
      const auto value = engine::ParseNumber(entry.stringValue, engine::Culture::Invariant());
      if (!value) return fmt::format("{}: \"{}\" is not a number", key, entry.stringValue);
      if (!std::isfinite(*value))
        return fmt::format("{}: \"{}\" is not a finite number", key, entry.stringValue);
      number = *value;
      break;
    }
    case SavedKind::DateText:
      if (entry.type != engine::PrefType::String) return wrongType("a date as text");
      // Only whether the text parses counts; the resulting moment is dropped, so the zero offset
      // does not affect the verdict.
      if (!engine::DateTime::ParseInvariant(entry.stringValue, engine::TimeSpan(),
                                            engine::ZoneHandling::ToUniversal))
        return fmt::format("{}: \"{}\" is not a date", key, entry.stringValue);
      break;
    case SavedKind::Text:
      if (entry.type != engine::PrefType::String) return wrongType("text");
      break;
  }
  if (!number) return {};
  // The same range every read of the value is held to: a value outside it would not read as written.
  const SavedRange& range = info->range();
  // A range with an `upper` function ignores `max`, and the function is called anew at each check.
  const double upper = range.upper != nullptr ? range.upper() : range.max;
  // Both ends are included: for 1 to 1000, 1 and 1000 pass and 1001 does not.
  if (*number >= range.min && *number <= upper) return {};
  // With no upper limit only the lower one can have failed, so the message names that one alone
  // instead of printing "inf".
  if (std::isinf(upper)) return fmt::format("{}: {:g} is below {:g}", key, *number, range.min);
  if (std::isinf(range.min)) return fmt::format("{}: {:g} is above {:g}", key, *number, upper);
  return fmt::format("{}: {:g} is outside {:g} to {:g}", key, *number, range.min, upper);
}

}  // namespace game
