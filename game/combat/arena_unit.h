#pragma once
// The arena's own unit of length. The fight's pushes, speeds, shakes and stand-in positions are tuned in
// it (a fighter stands about two tall); the scene is laid out in design units of the 720 x 1280 canvas.

namespace game {

inline constexpr float kArenaUnit = 100.0f;  // design units

}  // namespace game
