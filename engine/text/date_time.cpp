/*
 * Converts between a tick count, which starts at 0 on January 1 of year 1, and calendar fields,
 * and reads and writes dates as text. DateToTicks and CivilFromTicks are inverses, and the
 * calendar code rests on them. Both parsers walk the text with a Cursor, collect raw numbers in
 * Fields and leave range checks and zone conversion to Build. The constructors and the month and
 * year arithmetic clamp what is out of range, while FromParts and the parsers return nothing. The
 * local offset is passed in by the caller and never looked up here.
 */
#include "engine/text/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <ostream>

namespace engine {
namespace {

// Entry m - 1 is the number of days before month m, and entry 12 is the length of the year.
// Neighbouring entries therefore differ by the length of a month.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// 400 * 365 days plus 97 leap days; the shorter cycles below have 24 and 1.
constexpr int kDaysPer400Years = 146'097;
constexpr int kDaysPer100Years = 36'524;
constexpr int kDaysPer4Years = 1'461;
// Offsets beyond fourteen hours exist in no zone; a text carrying one is not a date we wrote.
constexpr int64_t kMaxOffsetTicks = 14 * TimeSpan::kTicksPerHour;

struct CivilDate {
  int year;
  int month;
  int day;
  int day_of_year;  // 1-based
};

// 2024 and 2000 are leap years, 1900 is not.
bool Leap(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Assumes valid parts.
int64_t DateToTicks(int year, int month, int day) {
  // Full years before this one, each 365 days plus the leap days among them. For 2000-03-01 y is
  // 1999: 729635 + 499 - 19 + 4 = 730119 days, plus 60 for January and February of a leap year,
  // gives 730179.
  const int64_t y = year - 1;
  const int64_t days = y * 365 + y / 4 - y / 100 + y / 400 +
                       (Leap(year) ? kDaysToMonth366 : kDaysToMonth365)[month - 1] + day - 1;
  return days * TimeSpan::kTicksPerDay;
}

// Checks nothing: the constructor clamps the parts first and Build has already refused bad ones.
int64_t TimeToTicks(int hour, int minute, int second) {
  return hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
         second * TimeSpan::kTicksPerSecond;
}

// Splits a day count into 400-, 100-, 4- and 1-year cycles; the last year of each 100- and 4-year
// cycle is the one that can be a day longer, hence the clamps to 3.
CivilDate CivilFromTicks(int64_t ticks) {
  int days = static_cast<int>(ticks / TimeSpan::kTicksPerDay);
  const int y400 = days / kDaysPer400Years;
  days -= y400 * kDaysPer400Years;
  int y100 = days / kDaysPer100Years;
  // On 2000-12-31 the remainder after four 400-year cycles is 146096, and 146096 / 36524 is 4, one
  // century too many. Clamped to 3, the remainder goes on as 36524 days, then 24 four-year cycles
  // and 1460 days, where y1 is clamped the same way. That leaves day 365 of year 2000, counted
  // from 0.
  if (y100 == 4) y100 = 3;
  days -= y100 * kDaysPer100Years;
  const int y4 = days / kDaysPer4Years;
  days -= y4 * kDaysPer4Years;
  int y1 = days / 365;
  if (y1 == 4) y1 = 3;
  days -= y1 * 365;
  CivilDate date{};
  // The cycles count completed years, and the first year is 1, not 0.
  date.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  date.day_of_year = days + 1;
  const int* table = Leap(date.year) ? kDaysToMonth366 : kDaysToMonth365;
  // The search ends by itself: `days` is below the length of the year, which is the table's last
  // entry.
  int month = 1;
  while (days >= table[month]) ++month;
  date.month = month;
  date.day = days - table[month - 1] + 1;
  return date;
}

// Writes two digits without a terminator and returns the position after them. The value must lie
// in 0 to 99, or the characters are not digits.
char* Write2(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

char* Write4(char* out, int value) {
  out = Write2(out, value / 100);
  return Write2(out, value % 100);
}

// ---- Parsing -------------------------------------------------------------------------------------------

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Reads forward over a text it does not own. The Accept methods leave the position alone when they
// fail; ReadNumber and ReadFraction consume the digits they find even if the caller then refuses
// them.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Accept(char c) {
    // Peek gives '\0' at the end, so without AtEnd a search for '\0' would succeed there and move
    // past the text.
    if (Peek() != c || AtEnd()) return false;
    ++pos_;
    return true;
  }
  // The word must be given in lower case; the text may have any. It does not look at what follows:
  // "utcx" passes here and is refused later as trailing text.
  bool AcceptWord(std::string_view lower_word) {
    if (text_.size() - pos_ < lower_word.size()) return false;
    for (size_t i = 0; i < lower_word.size(); ++i) {
      if (Lower(text_[pos_ + i]) != lower_word[i]) return false;
    }
    pos_ += lower_word.size();
    return true;
  }
  // Returns how many were skipped.
  size_t SkipSpaces() {
    const size_t start = pos_;
    while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
    return pos_ - start;
  }
  // Reads a run of digits and returns its length (0 when there is none). Only the first nine digits are
  // accumulated, so a long run cannot overflow; callers refuse runs longer than their field anyway.
  int ReadNumber(int& value) {
    value = 0;
    int count = 0;
    while (!AtEnd() && IsDigit(text_[pos_])) {
      if (count < 9) value = value * 10 + (text_[pos_] - '0');
      ++count;
      ++pos_;
    }
    return count;
  }
  // A fraction of a second as ticks: the first seven digits count, the rest are ignored.
  bool ReadFraction(int64_t& ticks) {
    ticks = 0;
    int count = 0;
    while (!AtEnd() && IsDigit(text_[pos_])) {
      if (count < 7) ticks = ticks * 10 + (text_[pos_] - '0');
      ++count;
      ++pos_;
    }
    // Pads to seven digits, so ".5" becomes 5 and then 5000000 ticks, half a second.
    for (int i = count; i < 7; ++i) ticks *= 10;
    return count > 0;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Numbers as they stood in the text, unchecked until Build. has_zone with a zero offset means UTC;
// without has_zone the text named no zone.
struct Fields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int64_t fraction_ticks = 0;
  bool has_zone = false;
  int64_t offset_ticks = 0;  // wall clock minus UTC, when has_zone
};

bool InRange(int count, int low, int high) {
  return count >= low && count <= high;
}

// "H:mm[:ss[.f]]" with at least `min_digits` and at most two digits per field.
bool ReadTime(Cursor& in, Fields& f, int min_digits) {
  // Only the number of digits is checked here, so "25:00" passes and is refused by Build.
  if (!InRange(in.ReadNumber(f.hour), min_digits, 2)) return false;
  if (!in.Accept(':') || !InRange(in.ReadNumber(f.minute), min_digits, 2)) return false;
  // Without seconds the field keeps its 0.
  if (!in.Accept(':')) return true;
  if (!InRange(in.ReadNumber(f.second), min_digits, 2)) return false;
  // A decimal mark must be followed by at least one digit.
  if (in.Accept('.') || in.Accept(',')) return in.ReadFraction(f.fraction_ticks);
  return true;
}

// "+hh:mm", "+hhmm" or "+hh" (the sign already known to be next); the hour may have one digit when
// `min_hour_digits` is 1.
bool ReadOffset(Cursor& in, Fields& f, int min_hour_digits) {
  // Noted before the sign is consumed.
  const bool negative = in.Peek() == '-';
  if (!in.Accept('+') && !in.Accept('-')) return false;
  int first = 0;
  const int count = in.ReadNumber(first);
  int hours = 0;
  int minutes = 0;
  if (InRange(count, min_hour_digits, 2)) {
    hours = first;
    if (in.Accept(':') && in.ReadNumber(minutes) != 2) return false;
  } else if (count == 4) {
    // "+0530" arrives as the single number 530, which splits into 5 and 30.
    hours = first / 100;
    minutes = first % 100;
  } else {
    return false;
  }
  if (minutes > 59) return false;
  const int64_t offset = hours * TimeSpan::kTicksPerHour + minutes * TimeSpan::kTicksPerMinute;
  // "+14:00" is still accepted, "+14:30" is not.
  if (offset > kMaxOffsetTicks) return false;
  f.has_zone = true;
  // The sign is applied to the whole offset; on the hours alone it would be lost for "-00:30".
  f.offset_ticks = negative ? -offset : offset;
  return true;
}

std::optional<DateTime> Build(const Fields& f, TimeSpan local_offset, ZoneHandling zone) {
  // Year and month come first because the length of the month depends on both.
  if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12) return std::nullopt;
  if (f.day < 1 || f.day > DateTime::DaysInMonth(f.year, f.month)) return std::nullopt;
  if (f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  const int64_t wall =
      DateToTicks(f.year, f.month, f.day) + TimeToTicks(f.hour, f.minute, f.second) + f.fraction_ticks;
  // Without a zone the wall clock is kept as written, and both `local_offset` and `zone` are
  // ignored.
  if (!f.has_zone) return DateTime::FromTicks(wall, DateTimeKind::Unspecified);
  // 12:00 with "+02:00" is 10:00 UTC. Near either end of the calendar the result can leave the
  // range even though the wall clock was valid.
  const int64_t utc = wall - f.offset_ticks;
  if (utc < 0 || utc > DateTime::kMaxTicks) return std::nullopt;
  if (zone == ZoneHandling::ToUniversal) return DateTime::FromTicks(utc, DateTimeKind::Utc);
  // The offset is bounded before it is added, so that an extreme one cannot overflow the sum.
  const int64_t offset = local_offset.Ticks();
  // Refuse rather than clamp: a date pushed past either end by the zone is not one we can keep.
  if (offset > DateTime::kMaxTicks || offset < -DateTime::kMaxTicks) return std::nullopt;
  const int64_t local = utc + offset;
  if (local < 0 || local > DateTime::kMaxTicks) return std::nullopt;
  return DateTime::FromTicks(local, DateTimeKind::Local);
}

// Writes three digits of the second's fraction, so anything finer than a millisecond is lost in
// the text.
void AppendIso(std::string& out, const DateTime& value, std::string_view zone_suffix) {
  fmt::format_to(std::back_inserter(out), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}", value.Year(),
                 value.Month(), value.Day(), value.Hour(), value.Minute(), value.Second(),
                 value.Millisecond(), zone_suffix);
}

std::string FormatIso(const DateTime& value, std::string_view zone_suffix) {
  std::string out;
  AppendIso(out, value, zone_suffix);
  return out;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  // The order matters: DaysInMonth returns 0 for an invalid year or month, and a clamp between 1
  // and 0 is undefined. With both in range, February 31 of 2023 becomes February 28.
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, DaysInMonth(year, month));
  ticks_ = DateToTicks(year, month, day) +
           TimeToTicks(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59), std::clamp(second, 0, 59)) +
           std::clamp(millisecond, 0, 999) * TimeSpan::kTicksPerMillisecond;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
  // DaysInMonth is 0 for a year or month out of range, so this covers all three parts. After these
  // checks the constructor's clamps change nothing.
  if (DaysInMonth(year, month) == 0 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  return DateTime(year, month, day, hour, minute, second, millisecond, kind);
}

bool DateTime::IsLeapYear(int year) {
  return Leap(year);
}

// Returns 0 instead of failing for an invalid year or month; FromParts relies on it.
int DateTime::DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
  const int* table = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
  return table[month] - table[month - 1];
}

// This and the three getters below each split the tick count anew; code that needs several parts
// does better to call CivilFromTicks once, as FormatInvariant does.
int DateTime::Year() const {
  return CivilFromTicks(ticks_).year;
}
int DateTime::Month() const {
  return CivilFromTicks(ticks_).month;
}
int DateTime::Day() const {
  return CivilFromTicks(ticks_).day;
}
int DateTime::DayOfYear() const {
  return CivilFromTicks(ticks_).day_of_year;
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
  return *this + TimeSpan::FromMilliseconds(milliseconds);
}
DateTime DateTime::AddSeconds(double seconds) const {
  return *this + TimeSpan::FromSeconds(seconds);
}
DateTime DateTime::AddMinutes(double minutes) const {
  return *this + TimeSpan::FromMinutes(minutes);
}
DateTime DateTime::AddHours(double hours) const {
  return *this + TimeSpan::FromHours(hours);
}
DateTime DateTime::AddDays(double days) const {
  return *this + TimeSpan::FromDays(days);
}

DateTime DateTime::AddMonths(int months) const {
  const CivilDate date = CivilFromTicks(ticks_);
  // Count in 64 bits: AddYears passes years * 12, which would overflow an int.
  const int64_t total = int64_t{date.year} * 12 + (date.month - 1) + months;
  // `total` counts months from a year 0, so 12 is January of year 1. Anything lower, negative
  // counts included, stops at the first tick, which keeps the division below free of negative
  // numbers.
  if (total < 12) return FromTicks(0, kind_);
  if (total >= int64_t{10'000} * 12) return FromTicks(kMaxTicks, kind_);
  const int year = static_cast<int>(total / 12);
  const int month = static_cast<int>(total % 12) + 1;
  // A day the target month lacks becomes its last: January 31, 2024 plus one month is 24289
  // months, February 2024, and day 29. The lost days do not come back when another month is added.
  const int day = std::min(date.day, DaysInMonth(year, month));
  // The time of day is carried over unchanged.
  return FromTicks(DateToTicks(year, month, day) + ticks_ % TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
  // Checked in years first, so any `years` that gets past both tests is at most 9998 in size and
  // years * 12 fits an int. February 29 lands on February 28 in a common year, through AddMonths.
  const int64_t target = int64_t{Year()} + years;
  if (target < 1) return FromTicks(0, kind_);
  if (target > 9999) return FromTicks(kMaxTicks, kind_);
  return AddMonths(years * 12);
}

// A date of unspecified kind is taken as local here but as UTC in ToLocalTime. With an offset of
// two hours, an unspecified 12:00 becomes 10:00 UTC here and 14:00 local there.
DateTime DateTime::ToUniversalTime(TimeSpan localOffset) const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return SpecifyKind(*this - localOffset, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime(TimeSpan localOffset) const {
  if (kind_ == DateTimeKind::Local) return *this;
  return SpecifyKind(*this + localOffset, DateTimeKind::Local);
}

// Writes "MM/dd/yyyy HH:mm:ss" without allocating. The view points into `buffer` and lasts only as
// long as it does.
std::string_view DateTime::FormatInvariant(InvariantBuffer& buffer) const {
  const CivilDate date = CivilFromTicks(ticks_);
  char* out = buffer.data();
  out = Write2(out, date.month);
  *out++ = '/';
  out = Write2(out, date.day);
  *out++ = '/';
  out = Write4(out, date.year);
  *out++ = ' ';
  out = Write2(out, Hour());
  *out++ = ':';
  out = Write2(out, Minute());
  *out++ = ':';
  Write2(out, Second());
  // The whole buffer is returned, so its size must match the 19 characters written above; there is
  // no terminator.
  return std::string_view(buffer.data(), buffer.size());
}

std::string DateTime::ToInvariantString() const {
  InvariantBuffer buffer;
  // The copy is needed because the view refers to a local buffer.
  return std::string(FormatInvariant(buffer));
}

// Reads a date, then optionally a time, am or pm, and a zone, with white space allowed around each
// part. Any text left over makes the whole parse fail.
std::optional<DateTime> DateTime::ParseInvariant(std::string_view text, TimeSpan localOffset,
                                                 ZoneHandling zone) {
  Cursor in(text);
  Fields f;
  in.SkipSpaces();

  // The date: month first unless the first number has four digits.
  int first = 0;
  int second = 0;
  int third = 0;
  const int first_count = in.ReadNumber(first);
  // The same separator must appear twice: "3/15-2024" is refused.
  const char separator = in.Peek();
  if (separator != '/' && separator != '-' && separator != '.') return std::nullopt;
  in.Accept(separator);
  const int second_count = in.ReadNumber(second);
  if (!InRange(second_count, 1, 2) || !in.Accept(separator)) return std::nullopt;
  const int third_count = in.ReadNumber(third);
  // The digit counts decide the order: "2024-3-15" is year first, "3/15/2024" month first. A
  // two-digit year fits neither and is refused.
  if (first_count == 4 && InRange(third_count, 1, 2)) {
    f.year = first;
    f.month = second;
    f.day = third;
  } else if (InRange(first_count, 1, 2) && third_count == 4) {
    f.month = first;
    f.day = second;
    f.year = third;
  } else {
    return std::nullopt;
  }

  // The time, after white space or the ISO 'T'.
  bool has_time = false;
  const bool spaced = in.SkipSpaces() > 0;
  const bool t_separated = !spaced && (in.Accept('T') || in.Accept('t'));
  // After white space a time needs a digit, since a zone or the end of the text may follow
  // instead. After a 'T' a time is required.
  if (t_separated || (spaced && IsDigit(in.Peek()))) {
    if (!ReadTime(in, f, 1)) return std::nullopt;
    has_time = true;
  }

  in.SkipSpaces();
  if (has_time) {
    const bool am = in.AcceptWord("am");
    const bool pm = !am && in.AcceptWord("pm");
    if (am || pm) {
      // 12 am becomes 0, 12 pm stays 12 and 3 pm becomes 15. "13:00 pm" is refused.
      if (f.hour > 12) return std::nullopt;
      if (am && f.hour == 12) f.hour = 0;
      if (pm && f.hour < 12) f.hour += 12;
      in.SkipSpaces();
    }
  }

  if (in.Accept('Z') || in.Accept('z') || in.AcceptWord("utc") || in.AcceptWord("gmt")) {
    // The offset stays 0, which marks the time as UTC.
    f.has_zone = true;
  } else if ((in.Peek() == '+' || in.Peek() == '-') && !ReadOffset(in, f, 1)) {
    return std::nullopt;
  }
  in.SkipSpaces();
  if (!in.AtEnd()) return std::nullopt;
  return Build(f, localOffset, zone);
}

// Stricter than ParseInvariant: fixed digit counts, '-' between the date parts, no am or pm, and a
// zone only after a time. A text with a zone comes back as local time, one without as unspecified.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view text, TimeSpan localOffset) {
  Cursor in(text);
  Fields f;
  in.SkipSpaces();
  if (in.ReadNumber(f.year) != 4 || !in.Accept('-') || in.ReadNumber(f.month) != 2 || !in.Accept('-') ||
      in.ReadNumber(f.day) != 2) {
    return std::nullopt;
  }
  // A single space may stand for the 'T'. If no digit follows, the space is already consumed and
  // only more white space may come after it.
  if (in.Accept('T') || in.Accept('t') || (in.Accept(' ') && IsDigit(in.Peek()))) {
    if (!ReadTime(in, f, 2)) return std::nullopt;
    if (in.Accept('Z') || in.Accept('z')) {
      f.has_zone = true;
    } else if ((in.Peek() == '+' || in.Peek() == '-') && !ReadOffset(in, f, 2)) {
      return std::nullopt;
    }
  }
  in.SkipSpaces();
  if (!in.AtEnd()) return std::nullopt;
  return Build(f, localOffset, ZoneHandling::ToLocal);
}

// Only UTC gets a suffix, so a local time written this way is read back as unspecified. The
// overload with an offset keeps the zone.
std::string DateTime::ToIso8601() const {
  return FormatIso(*this, kind_ == DateTimeKind::Utc ? "Z" : "");
}

void DateTime::AppendIso8601(std::string& out) const {
  AppendIso(out, *this, kind_ == DateTimeKind::Utc ? "Z" : "");
}

// The offset is used for local times only; the other kinds are written as above.
std::string DateTime::ToIso8601(TimeSpan localOffset) const {
  if (kind_ != DateTimeKind::Local) return ToIso8601();
  const int64_t minutes = localOffset.Ticks() / TimeSpan::kTicksPerMinute;
  // The sign is written apart from the digits: -330 minutes gives "-05:30", and -30 keeps its sign
  // as "-00:30".
  const int64_t magnitude = minutes < 0 ? -minutes : minutes;
  return FormatIso(*this,
                   fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60));
}

std::ostream& operator<<(std::ostream& out, DateTime value) {
  // Indexed by the kind's numeric value, so the names must stay in the order of the enumerators.
  static constexpr const char* kKinds[] = {"Unspecified", "Utc", "Local"};
  return out << FormatIso(value, "") << " (" << kKinds[static_cast<int>(value.Kind())] << ")";
}

}  // namespace engine
