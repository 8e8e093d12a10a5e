#pragma once
// A picture on a node: a sprite id that the desktop art resolves ("icon/weapon/12"), a tint and a fill
// amount for bars and radial gauges. The model never holds textures.

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/color.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  Image() = default;
  explicit Image(std::string sprite) : spriteId(std::move(sprite)) {}

  std::string spriteId;
  Color color = Color::White();
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;             // 0 to 1
  float width = 100, height = 100;  // design units
  // Takes the pointer: a press on it goes to the button it belongs to (its node's or an ancestor's) or
  // to nothing, never to what lies under it. Panels, dialogs and locks take it; decorations, bars and
  // flying pick-ups do not, so they never swallow a tap.
  bool raycastTarget = false;
};

}  // namespace engine
