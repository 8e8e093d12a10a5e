#include "halvex/analytics/hx_invariant_number.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace halvex {

std::string InvariantNumberText(double value) {
  return fmt::format("{}", value);
}

double ParseInvariantNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace halvex
