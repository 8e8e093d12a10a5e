#pragma once
// How the QA console's choice of variables is used: not chosen yet, the live configuration (every
// approved one), or the tester's own pick.

#include <string_view>

namespace halvex {

enum class HXQAMode { unknown = 0, auto_ = 1, manual = 2 };

// "auto", "manual", or empty for unknown.
std::string_view ToText(HXQAMode mode);
HXQAMode QAModeFromText(std::string_view text);

}  // namespace halvex
