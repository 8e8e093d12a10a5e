#pragma once
// Checks of the values both executables take on their command lines, so a value the game cannot use is
// refused with one clear line instead of being quietly replaced (an unknown culture by the invariant
// one, a negative seed by a wrapped one). Each returns "" for a usable value, else what is wrong.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A culture the number formats know: a language of the built-in table, with or without a region, or
// "invariant" (also "C" and "POSIX").
std::string CultureProblem(std::string_view name);
// Minutes east of UTC within the offsets clocks use, UTC-12:00 to UTC+14:00.
std::string TzOffsetProblem(int minutes);
// A seed is a whole number from 0 to 2^64 - 1, written in decimal.
std::optional<uint64_t> ParseSeed(std::string_view text);

}  // namespace game
