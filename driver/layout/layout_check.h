#pragma once
// What a reader would see wrong on the screen as it is now, found from the scene tree: labels cut or
// too small, things outside the canvas, controls that overlap or that something else hides, and anything
// drawn over a layer above its own. The `layout` command of the driver (headless and in the window)
// prints these; the tests open every window in every language and expect none.

#include <span>
#include <string>
#include <vector>

#include "engine/ui/screen_layer.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace game {

class TextLayout;

struct LayoutProblem {
  std::string node;    // the node's path
  std::string kind;    // "text-cut", "text-small", "off-canvas", "overlap", "covered", "layer-order"
  std::string detail;  // what a reader would see
};

// One thing drawn, in drawing order, with its rectangle in design units (y up).
struct DrawnElement {
  const engine::Node* node = nullptr;
  engine::Layer layer = engine::Layer::Hud;
  float left = 0, bottom = 0, right = 0, top = 0;
};

class LayoutCheck {
 public:
  // `defaultRole`: the font of labels that name none (the language's).
  LayoutCheck(TextLayout& layout, std::string defaultRole)
      : layout_(layout), defaultRole_(std::move(defaultRole)) {}

  std::vector<LayoutProblem> Run(engine::Engine& engine);

  // Elements drawn after one of a higher layer that they overlap: drawn over it.
  static void CheckLayerOrder(std::span<const DrawnElement> drawn, std::vector<LayoutProblem>& problems);

 private:
  TextLayout& layout_;
  std::string defaultRole_;
};

}  // namespace game
