#pragma once
// A calendar date and time: 100-ns ticks since 1 January of year 1 (proleptic Gregorian) and a kind.
// Saved dates ("LastConnexion", "InstallDate") are written as invariant text and must read back the
// same, and the trusted clock comes as ISO 8601; both live here. Nothing here throws or reads the clock.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/time_span.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// What a parse does with a text that names a zone ("Z", "+02:00"): give local time (kind Local) or
// universal time (kind Utc). A text without a zone is never shifted.
enum class ZoneHandling { ToLocal, ToUniversal };

class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // "MM/dd/yyyy HH:mm:ss" is always exactly this long.
  static constexpr size_t kInvariantLength = 19;
  using InvariantBuffer = std::array<char, kInvariantLength>;

  // The minimum date, 0001-01-01 00:00:00, of kind Unspecified: what an absent saved date reads as.
  constexpr DateTime() = default;

  // Out-of-range parts are clamped into range one by one (month 13 becomes 12, 30 February becomes the
  // last day of February, hour 25 becomes 23), so a bad value gives a nearby date rather than a crash.
  // Use FromParts to find out whether the parts were valid.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  // nullopt unless every part is in range (year 1-9999, a real day of the month, 24-hour time).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);
  // Ticks outside 0..kMaxTicks are clamped.
  static constexpr DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified) {
    DateTime value;
    value.ticks_ = ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
    value.kind_ = kind;
    return value;
  }

  static constexpr DateTime MinValue() { return DateTime(); }
  static constexpr DateTime MaxValue() { return FromTicks(kMaxTicks); }
  static constexpr DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
    return FromTicks(value.ticks_, kind);
  }

  static bool IsLeapYear(int year);
  // 0 for a year outside 1-9999 or a month outside 1-12.
  static int DaysInMonth(int year, int month);

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  constexpr int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
  constexpr int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
  constexpr int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
  constexpr int Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000);
  }
  // 1 January of year 1 was a Monday.
  constexpr engine::DayOfWeek DayOfWeek() const {
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
  }
  int DayOfYear() const;  // 1-366
  // Midnight of the same day, same kind.
  constexpr DateTime Date() const { return FromTicks(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_); }
  constexpr TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks_ % TimeSpan::kTicksPerDay); }

  // Every Add saturates at MinValue/MaxValue and keeps the kind. Fractions round to the nearest tick.
  constexpr DateTime AddTicks(int64_t ticks) const { return *this + TimeSpan::FromTicks(ticks); }
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // The day is clamped to the length of the target month (31 January + 1 month is 28 or 29 February).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  friend constexpr DateTime operator+(DateTime value, TimeSpan span) {
    const int64_t room_up = kMaxTicks - value.ticks_;
    if (span.Ticks() >= 0)
      return FromTicks(span.Ticks() > room_up ? kMaxTicks : value.ticks_ + span.Ticks(), value.kind_);
    return FromTicks(span.Ticks() < -value.ticks_ ? 0 : value.ticks_ + span.Ticks(), value.kind_);
  }
  friend constexpr DateTime operator-(DateTime value, TimeSpan span) { return value + -span; }
  // The kinds are ignored, as in the comparisons: convert first when they differ.
  friend constexpr TimeSpan operator-(DateTime a, DateTime b) {
    return TimeSpan::FromTicks(a.ticks_ - b.ticks_);
  }
  constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  constexpr DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

  // Compared by ticks only: a Utc and a Local value with the same wall clock are equal.
  friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

  // `localOffset` is local time minus UTC (+09:00 in Seoul). A Utc value is not shifted by
  // ToUniversalTime, a Local one not by ToLocalTime; Unspecified counts as local for ToUniversalTime and
  // as UTC for ToLocalTime. The results saturate at MinValue/MaxValue.
  DateTime ToUniversalTime(TimeSpan localOffset) const;
  DateTime ToLocalTime(TimeSpan localOffset) const;

  // "MM/dd/yyyy HH:mm:ss" (03/07/2024 13:05:09), 24-hour clock; the fraction is dropped, not rounded.
  std::string ToInvariantString() const;
  // The same text without touching the heap: the store writes it every second.
  std::string_view FormatInvariant(InvariantBuffer& buffer) const;

  // The tolerant invariant parse. Accepts, around optional white space: a date "M/d/yyyy" (one or two
  // digits for month and day) or "yyyy-M-d" / "yyyy/M/d" (the separator may be '/', '-' or '.', the same
  // twice; the year has four digits); then optionally, after white space or 'T', a time "H:mm[:ss[.f]]"
  // (up to seven fraction digits count, more are ignored), an " AM"/" PM" designator, and a zone "Z",
  // "UTC", "GMT" or an offset "+hh:mm", "+hhmm", "+hh". No zone: the wall clock comes back as written,
  // kind Unspecified. A zone: converted as `zone` says, using `localOffset`. Anything else, an
  // impossible date or time, or a result outside the range: nullopt.
  static std::optional<DateTime> ParseInvariant(std::string_view text, TimeSpan localOffset,
                                                ZoneHandling zone = ZoneHandling::ToLocal);

  // Strict ISO 8601: "yyyy-MM-dd", optionally followed by 'T' (or a space) and "HH:mm[:ss[.f]]" with
  // two-digit fields, then an optional zone "Z", "+hh:mm", "+hhmm" or "+hh". A zone converts to local
  // time (kind Local); no zone gives the wall clock unchanged (kind Unspecified).
  static std::optional<DateTime> ParseIso8601(std::string_view text, TimeSpan localOffset);

  // "2024-03-07T14:05:09.000Z" for Utc (milliseconds, the rest of the fraction dropped); the same
  // without the "Z" for Local and Unspecified, since the value does not carry its offset.
  std::string ToIso8601() const;
  // The same text appended to `out`, for writers that reuse one buffer.
  void AppendIso8601(std::string& out) const;
  // As above, but a Local value is written with `localOffset` ("2024-03-07T23:05:09.000+09:00").
  std::string ToIso8601(TimeSpan localOffset) const;

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

std::ostream& operator<<(std::ostream& out, DateTime value);

}  // namespace engine
