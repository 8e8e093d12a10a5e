#pragma once
// Numbers kept as text in the preference store: always "." as the decimal separator, whatever the
// player's language, and read back the same way.

#include <string>
#include <string_view>

namespace halvex {

// The shortest text that reads back as the same double ("12.5", "0").
std::string InvariantNumberText(double value);
// The same text appended to `out`.
void AppendInvariantNumber(std::string& out, double value);
// 0 for a text that is not a finite number.
double ParseInvariantNumber(std::string_view text);

}  // namespace halvex
