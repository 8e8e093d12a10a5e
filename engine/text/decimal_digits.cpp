#include "engine/text/decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Digits and exponent of std::to_chars' scientific output ("1.2345e+06" or "5e-324").
struct ScientificText {
  char digits[24];
  int count = 0;
  int exponent = 0;
};

ScientificText ReadScientific(const char* begin, const char* end) {
  ScientificText text;
  const char* p = begin;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.' && text.count < static_cast<int>(sizeof text.digits)) text.digits[text.count++] = *p;
  }
  if (p != end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, text.exponent);
  return text;
}

ScientificText ToScientific(double magnitude, int precision) {
  char buffer[48];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision);
  return ReadScientific(buffer, result.ptr);
}

__extension__ typedef unsigned __int128 Uint128;

constexpr std::array<Uint128, 39> kPowersOfTen = [] {
  std::array<Uint128, 39> powers{};
  Uint128 power = 1;
  for (Uint128& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

constexpr std::array<uint64_t, 17> kSmallPowersOfTen = [] {
  std::array<uint64_t, 17> powers{};
  uint64_t power = 1;
  for (uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// Writes the `count` digits of `value` (which has exactly that many, at most 16) and zeros after them up
// to 16 bytes: shifting the digits to the left end first lets every pair go straight to its place.
// This runs for every number shown, so it avoids library calls and divisions by variables.
void WriteDigits(uint64_t value, int count, char* out) {
  value *= kSmallPowersOfTen[static_cast<size_t>(16 - count)];
  uint32_t high = static_cast<uint32_t>(value / 100'000'000);
  uint32_t low = static_cast<uint32_t>(value % 100'000'000);
  for (int i = 3; i >= 0; --i) {
    std::memcpy(out + 2 * i, &kDigitPairs[2 * (high % 100)], 2);
    std::memcpy(out + 8 + 2 * i, &kDigitPairs[2 * (low % 100)], 2);
    high /= 100;
    low /= 100;
  }
}

// Takes the trailing decimal zeros off a non-zero value and says how many there were. Written out so
// that every division is by a constant, which compiles to a multiplication.
int StripTrailingZeros(uint64_t& value) {
  int zeros = 0;
  if (value % 100'000'000 == 0) value /= 100'000'000, zeros += 8;
  if (value % 10'000 == 0) value /= 10'000, zeros += 4;
  if (value % 100 == 0) value /= 100, zeros += 2;
  if (value % 10 == 0) value /= 10, zeros += 1;
  return zeros;
}

}  // namespace

bool DecimalDigits::ReadBinary(double magnitude, int precision) {
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int e = biased - 1075;  // magnitude = mantissa x 2^e
  // floor(log10(magnitude)) is this or one more; the loop below corrects it either way.
  const int estimate = ((biased - 1023) * 78913) >> 18;

  const Uint128 lowest = kPowersOfTen[static_cast<size_t>(precision - 1)];
  const Uint128 beyond = kPowersOfTen[static_cast<size_t>(precision)];
  // Looks for p such that magnitude x 10^p has `precision` integer digits, then rounds it half away
  // from zero, all exactly.
  int p = precision - 1 - estimate;
  for (int attempt = 0; attempt < 3; ++attempt) {
    Uint128 whole = 0;
    bool roundUp = false;
    if (p >= 0) {
      if (p > 22 || e >= 0 || e <= -127) return false;  // 2^53 x 10^22 still fits 128 bits
      const Uint128 scaled = Uint128{mantissa} * kPowersOfTen[static_cast<size_t>(p)];
      const int shift = -e;
      whole = scaled >> shift;
      const Uint128 rest = scaled & ((Uint128{1} << shift) - 1);
      roundUp = rest >= (Uint128{1} << (shift - 1));
    } else {
      if (-p > 24 || e > 70 || e < -40) return false;
      const Uint128 numerator = Uint128{mantissa} << std::max(e, 0);
      const Uint128 denominator = kPowersOfTen[static_cast<size_t>(-p)] << std::max(-e, 0);
      whole = numerator / denominator;
      const Uint128 rest = numerator % denominator;
      roundUp = rest >= denominator - rest;
    }
    if (whole < lowest) {
      ++p;
      continue;
    }
    if (whole >= beyond) {
      --p;
      continue;
    }
    uint64_t rounded = static_cast<uint64_t>(whole) + (roundUp ? 1 : 0);
    scale_ = precision - p;
    if (rounded == static_cast<uint64_t>(beyond)) {  // 999...95 -> 1000...0
      rounded = static_cast<uint64_t>(lowest);
      ++scale_;
    }
    count_ = precision - StripTrailingZeros(rounded);
    WriteDigits(rounded, count_, digits_);
    return true;
  }
  return false;
}

DecimalDigits DecimalDigits::FromDouble(double value) {
  DecimalDigits result;
  result.negative_ = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0 || !std::isfinite(magnitude)) return result;
  if (!result.ReadBinary(magnitude, kDoubleDigits)) result.ReadText(magnitude, kDoubleDigits);
  return result;
}

DecimalDigits DecimalDigits::FromFloat(float value) {
  DecimalDigits result;
  result.negative_ = std::signbit(value);
  // Widening is exact, so the digits are those of the float itself.
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0 || !std::isfinite(magnitude)) return result;
  if (!result.ReadBinary(magnitude, kFloatDigits)) result.ReadText(magnitude, kFloatDigits);
  return result;
}

// The library rounds correctly, but an exact tie to even where the formats go away from zero. A tie
// needs a decimal of precision + 1 digits that is exactly a double, which only exists between about
// 1e-7 and 1e20 (its factors of 5 must fit the 53-bit mantissa); ReadBinary handles all of those.
void DecimalDigits::ReadText(double magnitude, int precision) {
  const ScientificText text = ToScientific(magnitude, precision - 1);
  scale_ = text.exponent + 1;
  count_ = std::min(text.count, kMaxDigits);
  std::memcpy(digits_, text.digits, static_cast<size_t>(count_));
  TrimTrailingZeros();
}

void DecimalDigits::RoundToDecimals(int decimals) {
  // Scales stay within a few hundred, so clamping keeps the sum far from overflow.
  KeepDigits(scale_ + std::clamp(decimals, -1000, 1000));
}

void DecimalDigits::RoundToSignificant(int digits) {
  KeepDigits(std::max(digits, 1));
}

double DecimalDigits::ToDouble() const {
  if (count_ == 0) return negative_ ? -0.0 : 0.0;
  char buffer[48];
  char* p = buffer;
  if (negative_) *p++ = '-';
  std::memcpy(p, digits_, static_cast<size_t>(count_));
  p += count_;
  *p++ = 'e';
  p = std::to_chars(p, buffer + sizeof buffer, scale_ - count_).ptr;
  double value = 0;
  const auto result = std::from_chars(buffer, p, value);
  if (result.ec == std::errc::result_out_of_range) {
    const double magnitude = scale_ > 0 ? HUGE_VAL : 0.0;
    return negative_ ? -magnitude : magnitude;
  }
  return value;
}

void DecimalDigits::KeepDigits(int keep) {
  if (keep >= count_) {
    TrimTrailingZeros();
    return;
  }
  if (keep < 0) {
    count_ = 0;
    scale_ = 0;
    return;
  }
  const bool roundUp = digits_[keep] >= '5';
  count_ = keep;
  if (roundUp) {
    int i = keep - 1;
    while (i >= 0 && digits_[i] == '9') --i;
    if (i < 0) {
      // 9.99 -> 10: one digit, one place further left.
      digits_[0] = '1';
      count_ = 1;
      ++scale_;
    } else {
      ++digits_[i];
      count_ = i + 1;
    }
  }
  TrimTrailingZeros();
}

void DecimalDigits::TrimTrailingZeros() {
  while (count_ > 0 && digits_[count_ - 1] == '0') --count_;
  if (count_ == 0) scale_ = 0;
}

}  // namespace engine
