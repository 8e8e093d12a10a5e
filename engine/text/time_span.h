#pragma once
// A signed length of time in 100-ns ticks: the time away from the game, the gap between two saved dates,
// the offset of the time zone. Arithmetic saturates at the ends of the range instead of failing, so a
// corrupt save or an absurd clock can never crash the game.

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>

namespace engine {

class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  static constexpr TimeSpan MinValue() { return FromTicks(std::numeric_limits<int64_t>::min()); }
  static constexpr TimeSpan MaxValue() { return FromTicks(std::numeric_limits<int64_t>::max()); }

  static constexpr TimeSpan FromTicks(int64_t ticks) {
    TimeSpan span;
    span.ticks_ = ticks;
    return span;
  }
  // The fractional factories round to the nearest tick (not to the millisecond), so
  // FromSeconds(0.1) is exactly one million ticks. NaN reads as zero; values past the range saturate.
  static TimeSpan FromMilliseconds(double milliseconds);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromDays(double days);
  // Rounds `ticks` to the nearest whole tick with the same NaN and saturation rules.
  static TimeSpan FromTicksRounded(double ticks);

  constexpr int64_t Ticks() const { return ticks_; }

  // Components, each carrying the sign of the span: -1.5 h is Hours() -1, Minutes() -30.
  constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

  // The absolute length (MinValue, which has no positive twin, gives MaxValue).
  constexpr TimeSpan Duration() const { return ticks_ < 0 ? -*this : *this; }

  constexpr TimeSpan operator-() const {
    return FromTicks(ticks_ == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                                   : -ticks_);
  }
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a.ticks_, b.ticks_, &sum)) return b.ticks_ > 0 ? MaxValue() : MinValue();
    return FromTicks(sum);
  }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(a.ticks_, b.ticks_, &difference)) {
      return b.ticks_ < 0 ? MaxValue() : MinValue();
    }
    return FromTicks(difference);
  }
  constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  // Scaling rounds to the nearest tick and saturates; dividing by zero saturates by the sign (0/0 is 0).
  friend TimeSpan operator*(TimeSpan span, double factor);
  friend TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }
  friend TimeSpan operator/(TimeSpan span, double divisor);
  friend constexpr double operator/(TimeSpan a, TimeSpan b) {
    return static_cast<double>(a.ticks_) / static_cast<double>(b.ticks_);
  }

  friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;
  friend constexpr bool operator==(TimeSpan a, TimeSpan b) = default;

  // "[-][d.]hh:mm:ss[.fffffff]", the constant format of .NET spans; for log lines.
  std::string ToString() const;

 private:
  int64_t ticks_ = 0;
};

std::ostream& operator<<(std::ostream& out, TimeSpan span);

}  // namespace engine
