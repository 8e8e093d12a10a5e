#pragma once
// The one rule of what covers what on screen: the arena and its effects, then the HUD, then panels, then
// pop-ups and dialogs, then toasts. A node carrying a ScreenLayer puts its subtree on that layer; a node
// without one is on its parent's (the top of a tree is on the HUD). Within a layer, nodes draw and take
// the pointer in tree order, the active scene before the objects that outlive scenes; a whole lower
// layer always draws first, wherever its nodes sit in the tree, so a spark or a hint can never cover a
// panel and a panel never a dialog.

#include <string_view>

#include "engine/scene/component.h"

namespace engine {

enum class Layer { Arena = 0, Hud = 1, Panel = 2, Dialog = 3, Toast = 4 };
inline constexpr int kLayerCount = 5;

std::string_view LayerName(Layer layer);

class ScreenLayer : public Component {
 public:
  explicit ScreenLayer(Layer value) : layer(value) {}
  Layer layer;
};

}  // namespace engine
