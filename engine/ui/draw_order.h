#pragma once
// Walks the visible scene tree in the order the screen shows it, for everything that must agree on it:
// the window's renderer, the pointer's hit test and the layout check. Layers first (ScreenLayer), tree
// order within a layer; inactive and destroyed subtrees are skipped. Each node comes with where it is:
// its world position and scale, the camera's shake when it belongs to the arena, and its layer.

#include <functional>

#include "engine/math/vector.h"
#include "engine/ui/screen_layer.h"

namespace engine {
class Engine;
class Node;

struct DrawPlace {
  Vec3 position;  // world, design units
  Vec3 scale = Vec3::One();
  Vec3 shift;  // the camera's shake, for nodes of the arena
  bool inArena = false;
  Layer layer = Layer::Hud;
  Vec3 Shown() const { return position + shift; }
};

// Calls `visit` for every visible node, parents before children, in drawing order.
void VisitInDrawOrder(Engine& engine, const std::function<void(const Node&, const DrawPlace&)>& visit);

}  // namespace engine
