#pragma once
// What a fighter looks like beyond its pose: the frames and colours of its sprite meshes (costume and
// weapon, face and sweat, roster entry, tier tint and aura). The game writes it whenever one of them
// changes; the desktop painter only reads it, so drawing a fighter needs no game manager.

#include "engine/scene/component.h"
#include "engine/ui/color.h"

namespace engine {

class FighterLook : public Component {
 public:
  explicit FighterLook(bool isOpponent = false) : opponent(isOpponent) {}

  bool opponent = false;        // drawn from its roster entry's looks, not from the player's items
  int entry = 0;                // opponent: the roster entry its body shows
  int costume = 0;              // player: the costume rank worn
  int weapon = 0;               // player: the weapon rank; opponent: the weapon frame, 0 bare-handed
  int face = 0;                 // the face frame (0-11 and the monsters' own)
  int sweat = 0;                // player: the sweat frame, 0 dry to 10
  Color tint = Color::White();  // the dark tiers' tint over everything but the face
  bool aura = false;
  Color auraColor = Color::White();
};

}  // namespace engine
