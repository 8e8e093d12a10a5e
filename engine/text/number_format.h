#pragma once
// The number formats of the game and the readers of saved number texts. Formatting is pure and writes
// into a NumberText, so it never allocates; the game shows many numbers every frame. The formats keep
// .NET's number format rules, which saved texts and the design's patterns are written in: the general
// format of saved numbers has 15 significant digits (7 for floats), and the custom patterns first
// reduce the value to those digits, then round half away from zero.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/text/culture.h"
#include "engine/text/number_text.h"

namespace engine {

// The general format: 1234.5, 1E+20, 1.23456789012346E+18, 1E-05, 0.0001. Scientific when the decimal
// exponent is at least the number of digits (15, floats 7) or below -4, with "E+XX" (two digits or
// more). -0 prints "0"; NaN "NaN"; infinities "Infinity" and "-Infinity". No group separators.
NumberText FormatGeneral(double value, const Culture& culture);
// Seven significant digits: a float keeps its own digits (0.1f prints "0.1"), and 12345678f is
// "1.234568E+07".
NumberText FormatGeneral(float value, const Culture& culture);

// The custom patterns the game uses.
enum class NumberPattern {
  WholeNumber,         // "#0"         1234.5 -> "1235", 1e20 -> "100000000000000000000"
  UpToOneDecimal,      // "0.#"        1.25 -> "1.3", 2 -> "2"
  OneDecimal,          // "0.0"        2 -> "2.0"
  TwoDecimals,         // "0.00"       1.005 -> "1.01"
  GroupedOneDecimal,   // "#,###0.0"   1234567.25 -> "1,234,567.3"
  GroupedWholeNumber,  // "#,###0"     1234567 -> "1,234,567"
};

// Negative values take a leading '-'; a value that rounds to zero prints without one. Large values print
// every integer digit (zeros past the 15th). NaN and infinities print as in the general format.
NumberText FormatNumber(double value, NumberPattern pattern, const Culture& culture);
NumberText FormatNumber(float value, NumberPattern pattern, const Culture& culture);

// "0.000E+000" in the invariant culture: 1234.5 -> "1.235E+003", 0 -> "0.000E+000",
// -2.5e300 -> "-2.500E+300".
NumberText FormatScientific(double value);

// Reads saved number texts whatever culture the device had when they were written. Around the number:
// white space (also U+00A0 and U+202F); then an optional sign ('+', '-' or U+2212), digits with
// separators, an optional exponent. A single '.' or ',' is the decimal separator in every culture (saved
// texts carry no group separators); a separator that occurs more than once groups digits; when both
// occur, the last one is the decimal separator and must occur once, the other one groups. Spaces,
// U+00A0, U+202F and the culture's own group separator between digits of the integer part group them
// too. "Infinity", "NaN" (any case) and "∞" with an optional sign are read as such. Beyond the range of
// a double the value is an infinity, below it zero. Anything else is not a number.
std::optional<double> ParseNumber(std::string_view text, const Culture& culture);

// A strict invariant read, for remote values and files: white space around (tab to carriage return and
// space), an optional sign, digits with '.' as decimal separator and ',' allowed after the first digit of
// the integer part, an optional exponent; "Infinity" and "NaN" in any case. Beyond the range of a
// double the value is an infinity.
std::optional<double> ParseInvariant(std::string_view text);
// White space around, an optional sign and digits; out of the range of int32_t is not a number.
std::optional<int32_t> ParseInt32(std::string_view text);

// Half to even, as computed whole numbers are rounded: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
// Does not depend on the floating-point rounding mode.
double RoundHalfEven(double value);
// The value the formats show with `decimals` decimals: half away from zero on the 15-digit value, so
// RoundHalfAwayFromZero(1.005, 2) is 1.01 like "0.00" shows it, and the result has at most 15
// significant digits. Whole numbers, NaN and infinities are returned unchanged (a whole number has
// nothing to round, even past its 15th digit); negative decimals count as 0.
double RoundHalfAwayFromZero(double value, int decimals = 0);

}  // namespace engine
