#pragma once
// How the roster's opponents look, apart from any manager: how many portraits there are, how the dark
// tiers repeat them, and the hand colours matched to each classic opponent's art. The roster, the
// opponent manager and the desktop painter read the same numbers.

#include <array>

#include "engine/ui/color.h"

namespace game::roster_looks {

inline constexpr int kClassicEntries = 60;    // the classic roster, a portrait each
inline constexpr int kPortraitsPerTier = 40;  // the dark tiers replay the first forty
inline constexpr int kFirstTierEntry = 40;    // the new layout's first dark-tier entry

// Hands of entries 0 to 39, matched to each opponent's art.
inline constexpr std::array<engine::Color, 40> kHandColors = {
    engine::Color::Bytes(231, 173, 148), engine::Color::Bytes(242, 189, 166),
    engine::Color::Bytes(209, 153, 128), engine::Color::Bytes(255, 214, 196),
    engine::Color::Bytes(238, 204, 189), engine::Color::Bytes(89, 41, 22),
    engine::Color::Bytes(236, 189, 154), engine::Color::Bytes(243, 186, 160),
    engine::Color::Bytes(249, 218, 204), engine::Color::Bytes(244, 188, 173),
    engine::Color::Bytes(245, 199, 179), engine::Color::Bytes(255, 214, 196),
    engine::Color::Bytes(235, 190, 170), engine::Color::Bytes(245, 184, 158),
    engine::Color::Bytes(248, 187, 179), engine::Color::Bytes(255, 204, 181),
    engine::Color::Bytes(247, 195, 172), engine::Color::Bytes(255, 228, 216),
    engine::Color::Bytes(120, 67, 36),   engine::Color::Bytes(255, 214, 196),
    engine::Color::Bytes(225, 161, 133), engine::Color::Bytes(239, 197, 178),
    engine::Color::Bytes(255, 204, 181), engine::Color::Bytes(241, 186, 161),
    engine::Color::Bytes(255, 204, 181), engine::Color::Bytes(245, 184, 158),
    engine::Color::Bytes(255, 214, 196), engine::Color::Bytes(255, 226, 212),
    engine::Color::Bytes(255, 226, 212), engine::Color::Bytes(219, 155, 125),
    engine::Color::Bytes(75, 97, 101),   engine::Color::Bytes(95, 67, 45),
    engine::Color::Bytes(155, 99, 49),   engine::Color::Bytes(50, 43, 39),
    engine::Color::Bytes(115, 44, 22),   engine::Color::Bytes(173, 191, 211),
    engine::Color::Bytes(98, 127, 156),  engine::Color::Bytes(213, 106, 28),
    engine::Color::Bytes(150, 135, 131), engine::Color::Bytes(102, 153, 49),
};

}  // namespace game::roster_looks
