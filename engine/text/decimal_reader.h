#pragma once
// Collects the digits of a number text as a reader finds them (between group separators, across the
// decimal point) and turns them into the nearest double. Keeps a bounded number of significant digits
// plus a note of anything dropped, so any length of input reads correctly without allocating.

#include <cstdint>

namespace engine {

class DecimalReader {
 public:
  // Inline: they run once per character of every saved number that is read.
  void AddIntegerDigit(char digit) {
    sawDigit_ = true;
    if (count_ == 0 && digit == '0') return;  // a leading zero changes nothing
    Keep(digit);
    if (point_ < kExponentLimit) ++point_;
  }
  void AddFractionDigit(char digit) {
    sawDigit_ = true;
    if (count_ == 0 && digit == '0') {
      if (point_ > -kExponentLimit) --point_;  // 0.00x: the point moves left of the first digit
      return;
    }
    Keep(digit);
  }
  // The exponent of an "e" part; saturates instead of overflowing.
  void AddExponentDigit(char digit) {
    exponent_ = exponent_ * 10 + (digit - '0');
    if (exponent_ > kExponentLimit) exponent_ = kExponentLimit;
  }
  void SetExponentNegative(bool negative) { exponentNegative_ = negative; }

  bool HasDigits() const { return sawDigit_; }
  // Out of the range of a double: an infinity above, zero below.
  double Value(bool negative) const;

 private:
  // More significant digits than any double needs to round correctly (768), so cutting after them and
  // noting whether something non-zero was cut keeps the rounding exact.
  static constexpr int kKeptDigits = 800;
  static constexpr int64_t kExponentLimit = 1'000'000;
  // Up to this many digits the value is also kept as an integer, for the exact short way in Value().
  static constexpr int kIntegerDigits = 15;

  void Keep(char digit) {
    if (count_ < kKeptDigits) {
      if (count_ < kIntegerDigits) integer_ = integer_ * 10 + static_cast<uint64_t>(digit - '0');
      digits_[count_++] = digit;
    } else if (digit != '0') {
      droppedNonZero_ = true;
    }
  }

  char digits_[kKeptDigits];
  int count_ = 0;
  uint64_t integer_ = 0;
  bool droppedNonZero_ = false;
  bool sawDigit_ = false;
  // Where the decimal point sits relative to the first significant digit: value = 0.digits x 10^point.
  int64_t point_ = 0;
  int64_t exponent_ = 0;
  bool exponentNegative_ = false;
};

}  // namespace engine
