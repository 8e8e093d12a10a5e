/*
 * Turns drawn nodes into pointer areas. Collect walks the tree in draw order and Add appends at
 * most one area per node, so a later entry lies on top. The areas point into the tree, so collect
 * again after it changes.
 */
#include "engine/ui/pointer_targets.h"

#include <cmath>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

// The button a covering image belongs to: on its own node or the nearest above it.
Button* OwningButton(const Node& node) {
  for (const Node* at = &node; at != nullptr; at = at->parent()) {
    if (Button* button = at->GetComponent<Button>()) return button;
  }
  return nullptr;
}

}  // namespace

void PointerTargets::Collect(Engine& engine) {
  areas_.clear();
  VisitInDrawOrder(engine, [this](const Node& node, const DrawPlace& place) { Add(node, place); });
}

void PointerTargets::Add(const Node& node, const DrawPlace& place) {
  const Image* image = node.GetComponent<Image>();
  Button* button = node.GetComponent<Button>();
  Slider* slider = node.GetComponent<Slider>();
  // A slider counts only through an unfilled image; without one it gives no track.
  const bool track = slider != nullptr && image != nullptr && image->fillMethod == FillMethod::None;
  const bool covers = image != nullptr && image->raycastTarget;
  if (button == nullptr && !track && !covers) return;
  // A mirrored node has a negative scale; without abs, left would exceed right and Contains would
  // fail. Width 60 at scale -2 gives 120.
  const float w = (image != nullptr ? image->width : kDefaultButtonSize) * std::abs(place.scale.x);
  const float h = (image != nullptr ? image->height : kDefaultButtonSize) * std::abs(place.scale.y);
  const Vec3 at = place.Shown();
  PointerArea area;
  area.button = button;
  area.slider = button == nullptr && track ? slider : nullptr;
  area.left = at.x - w / 2;
  area.bottom = at.y - h / 2;
  area.right = at.x + w / 2;
  area.top = at.y + h / 2;
  area.node = &node;
  area.layer = place.layer;
  // Only a covering image gets here, so a node with its own button never blocks, even if its image
  // is a raycastTarget.
  if (button == nullptr && area.slider == nullptr) {
    area.blocks = true;
    area.button = OwningButton(node);
  }
  areas_.push_back(area);
}

}  // namespace engine
