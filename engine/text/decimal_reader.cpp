#include "engine/text/decimal_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace engine {

double DecimalReader::Value(bool negative) const {
  const double zero = negative ? -0.0 : 0.0;
  if (count_ == 0) return zero;
  const int64_t exponent = point_ + (exponentNegative_ ? -exponent_ : exponent_);
  // Far outside the range of a double the answer is known; this also keeps the text below short.
  if (exponent > 400) return negative ? -HUGE_VAL : HUGE_VAL;
  if (exponent < -400) return zero;

  // Up to 15 digits and 10^22 both operands are exact doubles, so one multiplication or division
  // rounds correctly: most saved numbers take this way.
  const int64_t power = exponent - count_;
  if (count_ <= kIntegerDigits && power >= -22 && power <= 22) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double integer = static_cast<double>(integer_);
    const double value = power >= 0 ? integer * kPowers[power] : integer / kPowers[-power];
    return negative ? -value : value;
  }

  char text[kKeptDigits + 16];
  char* p = text;
  if (negative) *p++ = '-';
  *p++ = '0';
  *p++ = '.';
  std::memcpy(p, digits_, static_cast<size_t>(count_));
  p += count_;
  if (droppedNonZero_) *p++ = '1';  // stands for the non-zero digits that were cut
  *p++ = 'e';
  p = std::to_chars(p, text + sizeof text, exponent).ptr;

  double value = 0;
  const auto result = std::from_chars(text, p, value);
  if (result.ec == std::errc::result_out_of_range) {
    if (exponent > 0) return negative ? -HUGE_VAL : HUGE_VAL;
    return zero;
  }
  return value;
}

}  // namespace engine
