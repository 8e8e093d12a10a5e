#include "game/presentation/big_number.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/text/culture.h"
#include "engine/text/decimal_digits.h"
#include "engine/text/number_format.h"

namespace game {
namespace {

// Two bytes per pair suffix, held in one static table: no per-call work and no heap.
struct Units {
  std::array<std::array<char, 2>, kEnglishUnitCount> text{};
  std::array<uint8_t, kEnglishUnitCount> size{};
  Units() {
    const char* named[] = {"", "K", "M", "B", "T"};
    for (size_t k = 0; k < 5; ++k) {
      size[k] = static_cast<uint8_t>(std::char_traits<char>::length(named[k]));
      for (size_t i = 0; i < size[k]; ++i) text[k][i] = named[k][i];
    }
    size_t k = 5;
    for (char first = 'a'; first <= 'z'; ++first) {
      for (char second = 'a'; second <= 'z'; ++second, ++k) {
        text[k] = {first, second};
        size[k] = 2;
      }
    }
  }
};

const Units& EnglishUnits() {
  static const Units units;  // built on the first conversion
  return units;
}

}  // namespace

std::string_view EnglishUnit(size_t k) {
  const Units& units = EnglishUnits();
  return k < kEnglishUnitCount ? std::string_view(units.text[k].data(), units.size[k]) : std::string_view();
}

namespace {

void AppendWhole(uint64_t whole, std::string& out) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (count > 0) out.push_back(digits[--count]);
}

// "{0:0.#}" of x straight from the binary value, where that cannot differ from the format's decimal
// rounding (15 significant digits, then half away from zero): x is whole, or its tenths lie clearly
// away from a tie. False when the exact format must decide. The HUD shows several numbers a frame, and
// this spares each the full decimal conversion.
bool AppendUpToOneDecimal(double x, const engine::Culture& culture, std::string& out) {
  const std::string& separator = culture.decimalSeparator;
  if (!(std::abs(x) < 1e15) || separator.empty() || separator.size() > engine::NumberText::kMaxSeparatorBytes)
    return false;
  if (x == std::trunc(x)) {
    if (x < 0) out.push_back('-');
    AppendWhole(static_cast<uint64_t>(std::abs(x)), out);
    return true;
  }
  if (x < 0) return false;  // shortened values are never negative; a negative fraction is rare
  const double scaled = x * 10;
  const double below = std::floor(scaled);
  const double fraction = scaled - below;
  // The reduction to 15 digits moves x by less than x * 1e-14; far more room than that is left here.
  if (std::abs(fraction - 0.5) <= scaled * 1e-12 + 1e-9) return false;
  const auto tenths = static_cast<uint64_t>(below) + (fraction > 0.5 ? 1 : 0);
  AppendWhole(tenths / 10, out);
  if (tenths % 10 != 0) {
    out.append(separator);
    out.push_back(static_cast<char>('0' + tenths % 10));
  }
  return true;
}

// Step 3: the unit is chosen on the value before rounding; x is left as the value in that unit.
size_t PickUnit(double& x) {
  size_t i = 0;
  if (x >= 1000) {
    while (i < kEnglishUnitCount - 1) {
      ++i;
      x /= 1000.0;
      if (x < 1000) break;
    }
  }
  return i;
}

// Step 4: "{0:0.#}{1}", for the value x in unit i.
std::string Format(double x, size_t i, const engine::Culture& culture) {
  const std::string_view unit = EnglishUnit(i);
  std::string result;
  if (!AppendUpToOneDecimal(x, culture, result)) {
    const engine::NumberText digits = engine::FormatNumber(x, engine::NumberPattern::UpToOneDecimal, culture);
    result.append(digits.View());
  }
  result.append(unit);
  return result;
}

std::string Shorten(double x, const engine::Culture& culture) {
  const size_t i = PickUnit(x);
  return Format(x, i, culture);
}

// The whole-number text of the largest double carries 15 digits, which round past the double range;
// the display shows such a value, and an infinite one, as the largest finite number.
double Finite(double x) {
  return std::isinf(x) ? std::copysign(std::numeric_limits<double>::max(), x) : x;
}

// What "{0:#0}" gives when read back, for a value from 10^15 on: it is whole, and the text holds its 15
// significant digits, so the text's value is those digits' nearest double.
double RenderedExactly(double value) {
  return engine::DecimalDigits::FromDouble(value).ToDouble();
}

// What "{0:#0}" read back gives: the value rounded half away from zero after its reduction to 15
// significant digits. That reduction moves a value by less than |value| x 1e-14, so unless the fraction
// lies that close to one half, plain rounding of the binary value gives the same whole number, and the
// exact (slower) path is needed only near ties.
double WholeAsRendered(double value) {
  const double magnitude = std::abs(value);
  if (!(magnitude < 1e15)) return value;
  const double fraction = magnitude - std::floor(magnitude);
  if (std::abs(fraction - 0.5) > magnitude * 1e-14 + 1e-12) return std::round(value);
  return engine::RoundHalfAwayFromZero(value);
}

// From 10^15 on every double is whole, but the text keeps only 15 significant digits: 999999999999999872
// reads back as 10^18, a unit further ("1ab", not "1000aa"). The reduction moves the value by less than
// 5e-15 of itself and the unit's divisions by less than 2e-14 more; only a value that close to a unit's
// boundary (1000 of one unit, 1 of the next) or to a tie of the one shown decimal can show otherwise, and
// only those take the exact path.
bool NearADecisionOfTheDisplay(double x) {
  constexpr double kTolerance = 1e-12;
  if (x > 1000 * (1 - kTolerance) || x < 1 + kTolerance) return true;
  const double tenths = x * 10;
  const double fraction = tenths - std::floor(tenths);
  return std::abs(fraction - 0.5) < tenths * kTolerance;
}

}  // namespace

std::string ChangeNumber(std::string_view numberToChange, const engine::Culture& culture) {
  return Shorten(Finite(engine::ParseNumber(numberToChange, culture).value_or(0.0)), culture);
}

// Doing the rendering's rounding directly saves a format and a parse on every HUD number.
std::string ChangeNumber(double value, const engine::Culture& culture) {
  if (value >= 1e15 && std::isfinite(value)) {
    double x = value;
    const size_t i = PickUnit(x);
    if (!NearADecisionOfTheDisplay(x)) return Format(x, i, culture);
    return Shorten(Finite(RenderedExactly(value)), culture);
  }
  return Shorten(Finite(WholeAsRendered(value)), culture);
}

}  // namespace game
