#pragma once
// For managers that live the whole run: the first object becomes the class's instance and survives
// scene loads; a later copy (the title scene built again) destroys itself.

#include "engine/loop/engine.h"
#include "engine/scene/node.h"

namespace game {

// Answers whether `self` is the object kept; a copy has already been destroyed when it answers false.
template <typename T>
bool KeepFirstInstance(T*& instance, T& self) {
  if (instance != nullptr && instance != &self) {
    self.node().Destroy();
    return false;
  }
  instance = &self;
  self.engine().DontDestroyOnLoad(self.node());
  return true;
}

}  // namespace game
