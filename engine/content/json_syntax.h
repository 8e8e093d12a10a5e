#pragma once
// Where a hand-edited JSON file stops being JSON, in the words a designer can act on: the line and
// column of the first fault and the parser's description of it.

#include <string>
#include <string_view>

namespace engine {

// "syntax error at line 3, column 14: ..." for text that does not parse; empty for valid JSON.
std::string JsonSyntaxError(std::string_view text);

}  // namespace engine
