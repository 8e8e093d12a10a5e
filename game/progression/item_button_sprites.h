#pragma once
// The button pictures the item screens share with the HUD: usable, unusable, at maximum and equipped.
// Read from the HUD when it is in the scene, else its defaults.

#include <string>

namespace game {

struct ItemButtonSprites {
  std::string available, unavailable, max, selected;
  static ItemButtonSprites FromHud();
};

}  // namespace game
