#pragma once
// What a pointer reaches: the renderer records, in draw order, the rectangle of every active button and
// slider it drew; the last one drawn under the pointer that can be used is the one on top.

#include <span>

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace desktop {

struct PointerArea {
  engine::Button* button = nullptr;  // one of the two is set
  engine::Slider* slider = nullptr;
  float left = 0, bottom = 0, right = 0, top = 0;  // design units, y up

  bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// The topmost usable area holding the design point (x, y): a button that is interactable or a slider
// that is; null when there is none.
const PointerArea* TopmostAt(std::span<const PointerArea> areas, float x, float y);

// A slider's value for a pointer at design x: the track's left end is the minimum, its right end the
// maximum, clamped.
float SliderValueAt(const PointerArea& area, float x);

}  // namespace desktop
