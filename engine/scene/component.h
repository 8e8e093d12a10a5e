#pragma once
// What can sit on a node: UI parts, audio sources and, above all, behaviours. A component knows its node
// and nothing else; it lives exactly as long as the node holds it.

namespace engine {

class Node;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *node_; }

 private:
  friend class Node;
  Node* node_ = nullptr;
};

}  // namespace engine
