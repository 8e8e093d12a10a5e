#pragma once
// The game's scenes by build index.

namespace game {

inline constexpr int kTitleScene = 0;
inline constexpr int kGameScene = 1;

}  // namespace game
