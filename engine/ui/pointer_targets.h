#pragma once
// Finds what a pointer on the canvas reaches, from the scene tree itself: the areas of the active
// buttons, sliders and pointer-taking images, in the order the desktop shell draws them (layer by layer,
// tree order within a layer: engine::VisitInDrawOrder). The window asks it where a finger lands; the headless
// driver and the fight keys ask it whether a named button's centre can be reached, so both see the same
// covers.

#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/pointer_area.h"

namespace engine {
class Engine;

class PointerTargets {
 public:
  // A button without an image still takes taps on a square of this many design units.
  static constexpr float kDefaultButtonSize = 100;

  // Rebuilds the areas from the engine's scene and persistent objects as they are now.
  void Collect(Engine& engine);
  const std::vector<PointerArea>& areas() const { return areas_; }

 private:
  void Add(const Node& node, const DrawPlace& place);

  std::vector<PointerArea> areas_;
};

}  // namespace engine
