/*
 * Splits two dotted version strings into numeric parts and compares them from the left, so the
 * first differing part decides: "1.2.10" beats "1.2.9", and "1.2" equals "1.2.0".
 */
#include "halvex/utils/version_utils.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace halvex {
namespace {

// The leading digits of each part ("12-rc1" is 12); a part without any is 0. Huge parts saturate.
std::vector<uint64_t> Parts(std::string_view text) {
  std::vector<uint64_t> parts;
  while (true) {
    const size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    uint64_t value = 0;
    for (size_t i = 0; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i) {
      // The limit is tested before multiplying, so the product cannot wrap around; a saturated
      // value stays above it and remains UINT64_MAX.
      value = value > (UINT64_MAX - 9) / 10 ? UINT64_MAX : value * 10 + static_cast<uint64_t>(part[i] - '0');
    }
    parts.push_back(value);
    // The last part is stored before leaving, so an empty text still yields one part, 0.
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts;
}

}  // namespace

CompareVersionResult VersionUtils::CompareVersions(std::string_view first, std::string_view second) {
  if (first == second) return CompareVersionResult::Equal;
  const std::vector<uint64_t> a = Parts(first), b = Parts(second);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const uint64_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x > y) return CompareVersionResult::FirstIsGreater;
    if (x < y) return CompareVersionResult::SecondIsGreater;
  }
  return CompareVersionResult::Equal;
}

}  // namespace halvex
