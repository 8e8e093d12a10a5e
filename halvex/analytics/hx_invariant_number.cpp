/*
 * Writes doubles as text and reads them back with fmt's "{}" and std::from_chars, neither of which
 * follows the locale.
 */
#include "halvex/analytics/hx_invariant_number.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <iterator>

namespace halvex {

std::string InvariantNumberText(double value) {
  std::string out;
  AppendInvariantNumber(out, value);
  return out;
}

void AppendInvariantNumber(std::string& out, double value) {
  fmt::format_to(std::back_inserter(out), "{}", value);
}

double ParseInvariantNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars may stop early, so the whole text must be used up: "12.5" gives 12.5, but "12.5s",
  // "" and "inf" give 0.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace halvex
