/*
 * Turns fractional amounts and scaled spans into whole ticks, and spans into text. The factories
 * and scaling operators compute in double and hand the result to FromTicksRounded, which settles
 * NaN, infinities and out-of-range values for them all, so none of them checks its arguments.
 * ToString splits the tick count in integers, so no tick is lost to rounding.
 */
#include "engine/text/time_span.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

namespace engine {

TimeSpan TimeSpan::FromTicksRounded(double ticks) {
  // NaN compares false with both limits, so without this test it would reach the cast, which is
  // undefined for it.
  if (std::isnan(ticks)) return Zero();
  // 2^63 is the first double past the range; everything at or beyond it saturates rather than wrapping.
  constexpr double kLimit = 9223372036854775808.0;
  if (ticks >= kLimit) return MaxValue();
  // Strict, since -2^63 is itself a valid tick count and a double holds it exactly.
  if (ticks < -kLimit) return MinValue();
  const double rounded = std::round(ticks);
  if (rounded >= kLimit) return MaxValue();
  return FromTicks(static_cast<int64_t>(rounded));
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return FromTicksRounded(milliseconds * kTicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
  return FromTicksRounded(seconds * kTicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
  return FromTicksRounded(minutes * kTicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double hours) {
  return FromTicksRounded(hours * kTicksPerHour);
}
TimeSpan TimeSpan::FromDays(double days) {
  return FromTicksRounded(days * kTicksPerDay);
}

TimeSpan operator*(TimeSpan span, double factor) {
  return TimeSpan::FromTicksRounded(static_cast<double>(span.ticks_) * factor);
}

// A zero divisor needs no branch: IEEE division gives an infinity or, for 0/0, NaN.
TimeSpan operator/(TimeSpan span, double divisor) {
  return TimeSpan::FromTicksRounded(static_cast<double>(span.ticks_) / divisor);
}

std::string TimeSpan::ToString() const {
  // Work on the magnitude in unsigned arithmetic so that MinValue prints instead of overflowing.
  const bool negative = ticks_ < 0;
  // For -15,000,000 ticks the magnitude is 15,000,000: one second and a fraction of 5,000,000,
  // printed as -00:00:01.5000000.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  const uint64_t days = magnitude / kTicksPerDay;
  const uint64_t hours = magnitude / kTicksPerHour % 24;
  const uint64_t minutes = magnitude / kTicksPerMinute % 60;
  const uint64_t seconds = magnitude / kTicksPerSecond % 60;
  const uint64_t fraction = magnitude % kTicksPerSecond;
  std::string text = negative ? "-" : "";
  if (days != 0) text += fmt::format("{}.", days);
  text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
  if (fraction != 0) text += fmt::format(".{:07}", fraction);
  return text;
}

std::ostream& operator<<(std::ostream& out, TimeSpan span) {
  return out << span.ToString();
}

}  // namespace engine
