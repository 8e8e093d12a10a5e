#pragma once
// Upper-casing of UTF-8 labels for the scripts the game ships: Latin (with the accents of Spanish,
// French, Portuguese and Vietnamese), Cyrillic (Russian, Ukrainian) and Greek. Scripts without case
// (Hangul, kana, hanzi) and anything unknown pass through unchanged; broken bytes are kept as they are.

#include <string>
#include <string_view>

namespace engine {

std::string ToUpperCase(std::string_view utf8);
// One code point; code points without an upper-case form come back unchanged.
char32_t ToUpperCase(char32_t c);

}  // namespace engine
