#pragma once
// A value of the SDK's loosely typed tables (remote configuration, event fields): a boolean, a whole
// number, a double or a text, as the service or the code that registered it gave it.

#include <string>
#include <variant>

namespace engine {
struct Culture;
}

namespace halvex {

using HXValue = std::variant<bool, int, double, std::string>;

// The value as text: "True"/"False", the decimal integer, a double in the general 15-digit format of
// `culture` (the player's), or the text itself.
std::string ToText(const HXValue& value, const engine::Culture& culture);

}  // namespace halvex
