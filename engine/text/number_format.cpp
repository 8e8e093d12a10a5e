/*
 * Prints doubles and floats into a NumberText and rounds doubles to whole numbers or decimals. The
 * formatters first let AppendNonFinite handle NaN and infinities, then reduce the value to
 * DecimalDigits and lay those digits out around the position given by the scale. General picks
 * plain or scientific layout by magnitude, while Custom rounds to a pattern's decimals before
 * placing separators. RoundHalfAwayFromZero uses the same digits, so it agrees with the patterns;
 * RoundHalfEven works on the binary value.
 */
#include "engine/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/text/decimal_digits.h"

namespace engine {
namespace {

// A separator that does not fit the buffer's reserve (or an empty decimal separator, which would make
// 1.5 read as 15) is replaced by the invariant one.
std::string_view DecimalSeparatorOf(const Culture& culture) {
  const std::string& separator = culture.decimalSeparator;
  return separator.empty() || separator.size() > NumberText::kMaxSeparatorBytes ? std::string_view(".")
                                                                                : std::string_view(separator);
}

// An empty group separator is passed through, and Custom then prints the integer part ungrouped.
std::string_view GroupSeparatorOf(const Culture& culture) {
  const std::string& separator = culture.groupSeparator;
  return separator.size() > NumberText::kMaxSeparatorBytes ? std::string_view(",")
                                                           : std::string_view(separator);
}

// NaN and the infinities print as words in every format.
bool AppendNonFinite(double value, NumberText& text) {
  // Must run before the digits are taken: DecimalDigits gives zero for these values, so an
  // infinity would print as "0". On true the text is complete.
  if (std::isnan(value)) {
    text.Append("NaN");
    return true;
  }
  if (std::isinf(value)) {
    text.Append(value < 0 ? "-Infinity" : "Infinity");
    return true;
  }
  return false;
}

// Pads to `minimumDigits` but never cuts: with a minimum of 2, 5 gives "+05" and 300 gives "+300".
void AppendExponent(int exponent, int minimumDigits, NumberText& text) {
  text.Append(exponent < 0 ? '-' : '+');
  char buffer[8];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(exponent)).ptr;
  const int length = static_cast<int>(end - buffer);
  if (length < minimumDigits) text.AppendRepeated('0', static_cast<size_t>(minimumDigits - length));
  text.Append(std::string_view(buffer, static_cast<size_t>(length)));
}

// `precision` must be the digit count the number was reduced to, as it also sets where scientific
// notation starts. With 15, 1e14 (scale 15) prints in full and 1e15 (scale 16) as 1E+15; at the
// low end 0.0001 has scale -3 and stays plain.
NumberText General(const DecimalDigits& number, int precision, const Culture& culture) {
  NumberText text;
  // Returning here also guarantees that digits[0] exists below.
  if (number.IsZero()) {
    text.Append('0');  // -0 too
    return text;
  }
  if (number.negative()) text.Append('-');
  const std::string_view decimal = DecimalSeparatorOf(culture);
  const std::string_view digits = number.digits();
  const int scale = number.scale();
  if (scale > precision || scale < -3) {
    text.Append(digits[0]);
    if (digits.size() > 1) {
      text.Append(decimal);
      text.Append(digits.substr(1));
    }
    text.Append('E');
    // The scale counts from 0.d1d2..., but the text shows d1.d2..., so the exponent is one less:
    // 1e20 has scale 21 and prints E+20.
    AppendExponent(scale - 1, 2, text);
  } else if (scale <= 0) {
    text.Append('0');
    text.Append(decimal);
    text.AppendRepeated('0', static_cast<size_t>(-scale));
    text.Append(digits);
  } else {
    // With digits "12345" and scale 4 this splits into "1234" and "5"; with "12" and scale 4 two
    // zeros fill up 1200. When the digits end exactly at the point, neither branch runs and no
    // separator is left dangling.
    const size_t whole = std::min(static_cast<size_t>(scale), digits.size());
    text.Append(digits.substr(0, whole));
    if (whole < static_cast<size_t>(scale)) {
      text.AppendRepeated('0', static_cast<size_t>(scale) - whole);
    } else if (whole < digits.size()) {
      text.Append(decimal);
      text.Append(digits.substr(whole));
    }
  }
  return text;
}

struct PatternShape {
  int decimals;
  bool decimalsOptional;  // '#' after the point: shown only when not zero
  bool grouped;
};

PatternShape ShapeOf(NumberPattern pattern) {
  switch (pattern) {
    case NumberPattern::WholeNumber:
      return {0, false, false};
    case NumberPattern::UpToOneDecimal:
      return {1, true, false};
    case NumberPattern::OneDecimal:
      return {1, false, false};
    case NumberPattern::TwoDecimals:
      return {2, false, false};
    case NumberPattern::GroupedOneDecimal:
      return {1, false, true};
    case NumberPattern::GroupedWholeNumber:
      return {0, false, true};
  }
  // Reached only by a value that is none of the enumerators; it prints as a whole number.
  return {0, false, false};
}

// Appends `count` digits starting `from` places after the first stored one, with the zeros before and
// after the stored digits.
void AppendDigits(const DecimalDigits& number, int from, int count, NumberText& text) {
  // A negative start comes from a negative scale: 0.05 with two decimals has scale -1, so one zero
  // is written here and then the stored "5".
  if (from < 0) {
    const int zeros = std::min(-from, count);
    text.AppendRepeated('0', static_cast<size_t>(zeros));
    count -= zeros;
    from = 0;
  }
  // The clamp gives 0 when `from` lies past the stored digits, which also keeps substr from
  // throwing on a start beyond the end.
  const int stored = std::clamp(number.count() - from, 0, count);
  if (stored > 0) text.Append(number.digits().substr(static_cast<size_t>(from), static_cast<size_t>(stored)));
  if (count > stored) text.AppendRepeated('0', static_cast<size_t>(count - stored));
}

// Rounds `number` in place: copying it right after its digits were written byte by byte would stall on
// the store buffer.
NumberText Custom(DecimalDigits& number, NumberPattern pattern, const Culture& culture) {
  const PatternShape shape = ShapeOf(pattern);
  // Rounding comes before the sign and scale are read because it can change both: -0.04 at one
  // decimal becomes zero and loses its minus, and 9.96 grows from scale 1 to 2 and prints "10.0".
  number.RoundToDecimals(shape.decimals);
  NumberText text;
  if (number.negative() && !number.IsZero()) text.Append('-');

  const int scale = number.scale();
  const std::string_view group = shape.grouped ? GroupSeparatorOf(culture) : std::string_view();
  if (scale <= 0) {
    text.Append('0');
  } else if (group.empty()) {
    AppendDigits(number, 0, scale, text);
  } else {
    // The first group takes the remainder so that the others have exactly three digits: scale 7
    // gives 1, then 3 and 3, as in 1,234,567; scale 6 starts with a full 3.
    const int first = scale % 3 == 0 ? 3 : scale % 3;
    AppendDigits(number, 0, first, text);
    for (int i = first; i < scale; i += 3) {
      text.Append(group);
      AppendDigits(number, i, 3, text);
    }
  }

  int shown = shape.decimals;
  // count - scale is the number of stored digits after the point: 1.3 gives 1, 2 gives 0, and 20
  // gives -1, clamped to 0 so that no separator is printed.
  if (shape.decimalsOptional) shown = std::clamp(number.count() - scale, 0, shape.decimals);
  if (shown > 0) {
    text.Append(DecimalSeparatorOf(culture));
    // The fraction begins `scale` places after the first stored digit.
    AppendDigits(number, scale, shown, text);
  }
  return text;
}

}  // namespace

NumberText FormatGeneral(double value, const Culture& culture) {
  NumberText text;
  if (AppendNonFinite(value, text)) return text;
  return General(DecimalDigits::FromDouble(value), DecimalDigits::kDoubleDigits, culture);
}

NumberText FormatGeneral(float value, const Culture& culture) {
  NumberText text;
  if (AppendNonFinite(value, text)) return text;
  // Reducing to 7 digits hides the widening noise; with 15, 0.1f would print 0.100000001490116.
  return General(DecimalDigits::FromFloat(value), DecimalDigits::kFloatDigits, culture);
}

NumberText FormatNumber(double value, NumberPattern pattern, const Culture& culture) {
  NumberText text;
  if (AppendNonFinite(value, text)) return text;
  DecimalDigits number = DecimalDigits::FromDouble(value);
  return Custom(number, pattern, culture);
}

NumberText FormatNumber(float value, NumberPattern pattern, const Culture& culture) {
  NumberText text;
  if (AppendNonFinite(value, text)) return text;
  DecimalDigits number = DecimalDigits::FromFloat(value);
  return Custom(number, pattern, culture);
}

NumberText FormatScientific(double value) {
  NumberText text;
  if (AppendNonFinite(value, text)) return text;
  DecimalDigits number = DecimalDigits::FromDouble(value);
  // Rounding may leave fewer than four digits, which DigitAt fills with zeros: 9.9995 becomes "1"
  // with scale 2 and prints 1.000E+001.
  number.RoundToSignificant(4);
  if (number.negative() && !number.IsZero()) text.Append('-');
  text.Append(number.DigitAt(0));
  text.Append('.');
  for (int i = 1; i < 4; ++i) text.Append(number.DigitAt(i));
  text.Append('E');
  // Zero has scale 0, which would otherwise print an exponent of -1.
  AppendExponent(number.IsZero() ? 0 : number.scale() - 1, 3, text);
  return text;
}

double RoundHalfEven(double value) {
  // From 2^52 on every double is a whole number.
  if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0) return value;
  const double below = std::floor(value);
  const double fraction = value - below;  // exact below 2^52
  double rounded = below;
  // On a tie the lower neighbour stays if it is even. For -2.5 the floor is -3, which is odd, so
  // the result is -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0)) rounded = below + 1;
  // Restores the sign of a zero result: -0.3 gives -0.0.
  return std::copysign(rounded, value);
}

double RoundHalfAwayFromZero(double value, int decimals) {
  // Whole numbers leave early because the 15-digit reduction would alter long ones:
  // 1234567890123456 would become 1234567890123460.
  if (!std::isfinite(value) || std::trunc(value) == value) return value;
  DecimalDigits number = DecimalDigits::FromDouble(value);
  number.RoundToDecimals(std::max(decimals, 0));
  return number.ToDouble();
}

}  // namespace engine
