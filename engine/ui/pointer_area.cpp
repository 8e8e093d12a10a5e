/*
 * Walks the draw-ordered areas backwards so the first match is the topmost; ReachesCentre takes a
 * button's rectangle from AreaOf and asks TopmostAt what a press at its centre meets.
 */
#include "engine/ui/pointer_area.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine {

const PointerArea* TopmostAt(std::span<const PointerArea> areas, float x, float y) {
  for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
    if (!it->Contains(x, y)) continue;
    if (it->blocks) return &*it;
    if (it->button != nullptr && it->button->interactable) return &*it;
    if (it->slider != nullptr && it->slider->interactable) return &*it;
  }
  return nullptr;
}

const PointerArea* AreaOf(std::span<const PointerArea> areas, const Button* button) {
  if (button == nullptr) return nullptr;
  for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
    // A blocking area carries its image's owning button, so it is skipped: its rectangle is not
    // the button's own.
    if (it->button == button && !it->blocks) return &*it;
  }
  return nullptr;
}

bool ReachesCentre(std::span<const PointerArea> areas, const Button* button, const PointerArea** cover) {
  if (cover != nullptr) *cover = nullptr;
  const PointerArea* own = AreaOf(areas, button);
  if (own == nullptr || !button->interactable) return false;
  const PointerArea* top = TopmostAt(areas, own->centreX(), own->centreY());
  // Buttons are compared, not areas, so a blocking image owned by this button still counts as
  // reaching it.
  if (top != nullptr && top->button == button && button->interactable) return true;
  if (cover != nullptr) *cover = top;
  return false;
}

float SliderValueAt(const PointerArea& area, float x) {
  if (area.slider == nullptr) return 0;
  const float width = area.right - area.left;
  // A track without width yields the minimum instead of dividing by zero.
  const float t = width > 0 ? std::clamp((x - area.left) / width, 0.0f, 1.0f) : 0.0f;
  return area.slider->minValue + t * (area.slider->maxValue - area.slider->minValue);
}

}  // namespace engine
