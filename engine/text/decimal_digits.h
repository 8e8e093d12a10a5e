#pragma once
// The decimal digits our number formats print from: a double reduced to 15 significant digits (a float to
// 7), correctly rounded from the exact binary value, with exact ties going away from zero like the
// rounding of the formats themselves. The value is 0.d1d2...dn x 10^scale, without trailing zeros.

#include <string_view>

namespace engine {

class DecimalDigits {
 public:
  static constexpr int kDoubleDigits = 15;
  static constexpr int kFloatDigits = 7;

  // Finite values; NaN and infinities give zero (the formats print their own words for those).
  static DecimalDigits FromDouble(double value);
  static DecimalDigits FromFloat(float value);

  // Rounds half away from zero so that no digit is left below 10^-decimals. May become zero.
  void RoundToDecimals(int decimals);
  // Rounds half away from zero to at most `digits` significant digits (at least one).
  void RoundToSignificant(int digits);

  bool negative() const { return negative_; }
  bool IsZero() const { return count_ == 0; }
  int count() const { return count_; }
  // The number of digits before the decimal point: 1234.5 has scale 4, 0.001 has scale -2.
  int scale() const { return scale_; }
  std::string_view digits() const { return {digits_, static_cast<size_t>(count_)}; }
  // The digit `index` places after the first (0-based); '0' past the stored digits.
  char DigitAt(int index) const { return index >= 0 && index < count_ ? digits_[index] : '0'; }
  // The nearest double to these digits.
  double ToDouble() const;

 private:
  static constexpr int kMaxDigits = 17;  // and room to write 16 at once

  // The digits from the binary value with integer arithmetic, for the magnitudes the game shows most
  // (about 1e-8 to 1e37); false outside them, where the text conversions of the library take over.
  bool ReadBinary(double magnitude, int precision);
  // The digits from the library's correctly rounded text, for all other magnitudes.
  void ReadText(double magnitude, int precision);
  // Keeps the first `keep` digits, rounding half away from zero on the next one, and trims zeros.
  void KeepDigits(int keep);
  void TrimTrailingZeros();

  bool negative_ = false;
  int count_ = 0;
  int scale_ = 0;
  char digits_[kMaxDigits + 1] = {};
};

}  // namespace engine
