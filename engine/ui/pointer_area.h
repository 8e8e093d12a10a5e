#pragma once
// What a pointer reaches: the rectangle of every active button and slider and of every image that takes
// the pointer, in the order the shell draws them; the last one drawn under the pointer is on top. The
// window and the headless driver both hit-test through these, so a tap reaches in a script exactly what
// it reaches under a finger.

#include <span>

#include "engine/ui/screen_layer.h"

namespace engine {
class Button;
class Node;
class Slider;

struct PointerArea {
  Button* button = nullptr;  // the button pressed here: the node's own, or for a covering image the
                             // button it belongs to, if any
  Slider* slider = nullptr;  // a slider's track (never set together with a button)
  float left = 0, bottom = 0, right = 0, top = 0;  // design units, y up
  // An image that takes the pointer (a panel, a dialog, a lock): what lies under it is out of reach.
  bool blocks = false;
  const Node* node = nullptr;  // what was drawn here, for telling what covers a button
  Layer layer = Layer::Hud;

  bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
  float centreX() const { return (left + right) / 2; }
  float centreY() const { return (bottom + top) / 2; }
};

// The topmost area at the design point (x, y) that takes the pointer: a button or slider that is
// interactable, or an image that blocks (whose button, if it has one, may not be usable; the press then
// reaches nothing). A button or slider that is not interactable lets the pointer through. Null when
// nothing takes it.
const PointerArea* TopmostAt(std::span<const PointerArea> areas, float x, float y);

// The area `button` itself was drawn in (the last one, should it be drawn twice); null when it is not on
// screen.
const PointerArea* AreaOf(std::span<const PointerArea> areas, const Button* button);

// Whether a pointer at the centre of `button` reaches it; when not, `cover` is what lies over it (null
// when the button is not on screen or not interactable).
bool ReachesCentre(std::span<const PointerArea> areas, const Button* button, const PointerArea** cover);

// A slider's value for a pointer at design x: the track's left end is the minimum, its right end the
// maximum, clamped.
float SliderValueAt(const PointerArea& area, float x);

}  // namespace engine
