#pragma once
// One loaded scene: its index, its name and the root of its node tree. Scene 0 is the title, 1 the game.

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace engine {

class Scene {
 public:
  Scene(int index, std::string name, Engine& engine)
      : index_(index), name_(std::move(name)), root_(std::make_unique<Node>(name_, engine)) {}

  int index() const { return index_; }
  const std::string& name() const { return name_; }
  Node& root() const { return *root_; }
  Engine& engine() const { return root_->engine(); }

 private:
  friend class Engine;
  int index_;
  std::string name_;
  std::unique_ptr<Node> root_;
};

}  // namespace engine
