#pragma once
// The thirty ranks of weapons and costumes, from E up to GG. The rank's name is what the player sees
// on every item frame and gacha tile, and it is part of the saved keys ("weaponSumAA"), so the names
// and their order are fixed for good: renaming one would orphan every save that holds it.

#include <array>
#include <optional>
#include <string_view>

namespace game {

// clang-format off
enum class ItemRank : int {
  E, D, C, B, A, AA, S, SS, R, RR, L, LL, M, MM, U, UU, Z, ZZ, O, OO, V, VV, X, XX, Y, YY, W, WW, G, GG
};
// clang-format on

inline constexpr int kItemRankCount = 30;

inline constexpr std::array<std::string_view, kItemRankCount> kItemRankNames = {
    "E",  "D", "C",  "B", "A",  "AA", "S",  "SS", "R",  "RR", "L",  "LL", "M",  "MM", "U",
    "UU", "Z", "ZZ", "O", "OO", "V",  "VV", "X",  "XX", "Y",  "YY", "W",  "WW", "G",  "GG"};

// The name of rank number `rank`; empty for a number outside 0 to 29, which has no name.
constexpr std::string_view ItemRankName(int rank) {
  return rank >= 0 && rank < kItemRankCount ? kItemRankNames[static_cast<size_t>(rank)] : std::string_view();
}
constexpr std::string_view ItemRankName(ItemRank rank) {
  return ItemRankName(static_cast<int>(rank));
}

constexpr std::optional<ItemRank> ItemRankFromName(std::string_view name) {
  for (int rank = 0; rank < kItemRankCount; ++rank) {
    if (kItemRankNames[static_cast<size_t>(rank)] == name) return static_cast<ItemRank>(rank);
  }
  return std::nullopt;
}

}  // namespace game
