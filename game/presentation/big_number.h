#pragma once
// The short display of numbers that grow without bound: at most four significant digits and a unit
// suffix ("12.3K", "4.5M", "1aa", "179.8dt"). Every screen shows big numbers only through this.

#include <string>
#include <string_view>

namespace engine {
struct Culture;
}

namespace game {

// The suffix of 1000^k: "", "K", "M", "B", "T", then "aa" ... "zz" (681 in all), built once.
std::string_view EnglishUnit(size_t k);
inline constexpr size_t kEnglishUnitCount = 681;

// `numberToChange` is a whole number as the callers render it ("{0:#0}"); parsed and shown in the
// player's culture. Values below 1000 (zero and negatives included) are not shortened.
std::string ChangeNumber(std::string_view numberToChange, const engine::Culture& culture);
// The same for a value: rendered "{0:#0}" first, as every caller does.
std::string ChangeNumber(double value, const engine::Culture& culture);

}  // namespace game
