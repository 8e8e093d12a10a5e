#pragma once
// The opponents' looks: one appearance per roster entry, which both its portrait and the fighter in
// the arena are drawn from, so the face in the list is the face in the fight.

#include "desktop/art/canvas.h"
#include "engine/ui/color.h"

namespace desktop {

// How a roster entry looks, the same on its portrait and in the arena: skin from the roster (the hand
// colours of the classic entries), the rest chosen once per entry.
struct Appearance {
  engine::Color skin, cloth, hair;
  int hairStyle;  // 0 short, 1 helmet, 2 bald, 3 spiky
  bool beard;
};

Appearance AppearanceOf(int entry);
void PaintPortrait(Canvas& c, int entry, const Appearance& a);

}  // namespace desktop
