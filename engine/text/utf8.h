#pragma once
// Whether bytes are well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF. Saved texts and files are checked with it before they reach a reader that
// expects text.

#include <string_view>

namespace engine {

bool IsValidUtf8(std::string_view bytes);

}  // namespace engine
