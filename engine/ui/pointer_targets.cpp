/*
 * Flattens the scene tree into pointer rectangles in draw order. Collect starts a walk at each
 * top-level node, and CollectTree carries the accumulated place and arena shift down, appending a
 * node's area before its children's. The list is a snapshot holding raw pointers into the tree, so
 * call Collect again after nodes move, toggle or go away.
 */
#include "engine/ui/pointer_targets.h"

#include <cmath>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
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
  const Place origin{{}, Vec3::One()};
  if (Scene* scene = engine.activeScene()) {
    const Node& root = scene->root();
    // Two passes put the arena's areas first wherever it stands among its siblings, so the rest of
    // the scene wins hits over it.
    for (const auto& child : root.children()) {
      if (child->name() == "Arena") CollectTree(*child, origin, {}, false);
    }
    for (const auto& child : root.children()) {
      if (child->name() != "Arena") CollectTree(*child, origin, {}, false);
    }
  }
  CollectTree(engine.persistentRoot(), origin, {}, false);
}

void PointerTargets::CollectTree(const Node& node, const Place& parent, Vec3 shift, bool inArena) {
  if (!node.activeSelf() || node.destroyed()) return;
  // Under a parent at the origin with scale 2, local (50, -100) lands at (100, -200).
  const Place place{parent.position + parent.scale.Scale(node.localPosition),
                    parent.scale.Scale(node.localScale)};
  // The camera's shake moves the arena only, as the shell draws it.
  if (!inArena && node.name() == "Arena" && node.parent() != nullptr && node.parent()->parent() == nullptr) {
    inArena = true;
    if (const Node* camera = node.parent()->FindChild("MainCamera")) shift = shift - camera->localPosition;
  }
  const Image* image = node.GetComponent<Image>();
  Button* button = node.GetComponent<Button>();
  Slider* slider = node.GetComponent<Slider>();
  const bool track = slider != nullptr && image != nullptr && image->fillMethod == FillMethod::None;
  const bool covers = image != nullptr && image->raycastTarget;
  if (button != nullptr || track || covers) {
    // A mirrored node has a negative scale; without abs its left would exceed its right and
    // Contains would never match.
    const float w = (image != nullptr ? image->width : kDefaultButtonSize) * std::abs(place.scale.x);
    const float h = (image != nullptr ? image->height : kDefaultButtonSize) * std::abs(place.scale.y);
    const float x = place.position.x + shift.x, y = place.position.y + shift.y;
    PointerArea area;
    area.button = button;
    area.slider = button == nullptr && track ? slider : nullptr;
    area.left = x - w / 2;
    area.bottom = y - h / 2;
    area.right = x + w / 2;
    area.top = y + h / 2;
    area.node = &node;
    // Only a pointer-taking image gets here. A node with its own button or track never blocks, so
    // disabling it lets the pointer through.
    if (button == nullptr && area.slider == nullptr) {
      area.blocks = true;
      area.button = OwningButton(node);
    }
    areas_.push_back(area);
  }
  for (const auto& child : node.children()) CollectTree(*child, place, shift, inArena);
}

}  // namespace engine
