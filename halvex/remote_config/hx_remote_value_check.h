#pragma once
// Whether a value from outside (an answer, the cache) may take the place of a key's default. The
// default's own kind decides: a switch takes booleans or 0/1, a whole number takes numbers that fit an
// int, a number takes finite numbers, a text takes any plain value; a default that is not negative
// refuses negative numbers (unless the key allows them), and nothing takes an object, an array or an endless
// text. A refused value leaves the key as it was, so a hostile answer can never put a reader out of its
// range.

#include <string>

#include "halvex/core/hx_value.h"

namespace halvex {

struct HXRemoteValueCheck {
  static constexpr size_t kMaxTextBytes = 4096;
  // True when `value` may replace `defaultValue`; otherwise `reason` says why not. `negativeAllowed`:
  // the key takes negative numbers even though its default is not negative.
  static bool Accepts(const HXValue& defaultValue, const HXValue& value, std::string& reason,
                      bool negativeAllowed = false);
};

}  // namespace halvex
