#pragma once
// The three random boxes: one per item kind. The value picks the rewarded-video placement (7 + type)
// and the name is part of the analytics events ("Gacha:Weapon", "Gacha:RV_Relic").

#include <string_view>

namespace game {

enum class GachaType : int { Weapon = 0, Costume = 1, Relic = 2 };

inline constexpr int kGachaTypeCount = 3;

// "Weapon", "Costume", "Relic"; empty for a value that names no box.
constexpr std::string_view GachaTypeName(GachaType type) {
  switch (type) {
    case GachaType::Weapon:
      return "Weapon";
    case GachaType::Costume:
      return "Costume";
    case GachaType::Relic:
      return "Relic";
  }
  return {};
}

constexpr bool IsKnownGachaType(GachaType type) {
  return !GachaTypeName(type).empty();
}

}  // namespace game
