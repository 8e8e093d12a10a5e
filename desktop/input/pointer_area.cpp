/*
 * Finds the control under a pointer by scanning the areas from last drawn to first, so a disabled
 * control lets the pointer through to one below.
 */
#include "desktop/input/pointer_area.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace desktop {

const PointerArea* TopmostAt(std::span<const PointerArea> areas, float x, float y) {
  for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
    if (!it->Contains(x, y)) continue;
    // The result points into the caller's areas and lasts only as long as they do.
    if (it->button != nullptr && it->button->interactable) return &*it;
    if (it->slider != nullptr && it->slider->interactable) return &*it;
  }
  return nullptr;
}

float SliderValueAt(const PointerArea& area, float x) {
  if (area.slider == nullptr) return 0;
  const float width = area.right - area.left;
  // With left -100 and right 100, x = 50 gives t = 0.75; a track without width gives the minimum.
  const float t = width > 0 ? std::clamp((x - area.left) / width, 0.0f, 1.0f) : 0.0f;
  return area.slider->minValue + t * (area.slider->maxValue - area.slider->minValue);
}

}  // namespace desktop
