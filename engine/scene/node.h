#pragma once
// One object of a scene: a name, a tag, an active flag, a local position and scale, children and
// components. Nodes are made by the scene builders and found again by name or by the end of their path
// ("upgradeFrames3/btnText"), which is how managers, tests and the driver reach them.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

class Behaviour;
class Engine;

class Node {
 public:
  Node(std::string name, Engine& engine);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  Vec3 localPosition{};
  Vec3 localScale = Vec3::One();

  // The position in the scene's space: every parent's position and scale applied. Setting it moves the
  // node so that it lands there whatever its parents are.
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  Vec3 WorldScale() const;

  bool activeSelf() const { return active_; }
  // Kept up to date whenever this node or one above it is shown, hidden or moved, so that asking costs
  // nothing: the frame and the managers ask it for every object, every frame.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Node& AddChild(std::string name);
  // Moves this node under another parent, keeping its local values.
  void SetParent(Node& newParent);
  size_t SiblingIndex() const;
  // Moves this node to `index` among its siblings (past the last: to the end). Children draw and take
  // the pointer in their order, so this decides what covers what; for scene builders, not for frames.
  void SetSiblingIndex(size_t index);

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Depth-first search of this node's subtree (itself included) for a name or the end of a path.
  Node* Find(std::string_view nameOrPath);
  // A direct child of that name (not destroyed), without searching the subtree.
  Node* FindChild(std::string_view name) const;
  bool MatchesPath(std::string_view nameOrPath) const;
  std::string Path() const;

  // Destroyed at the end of the frame; skipped by the engine from now on.
  void Destroy();
  bool destroyed() const { return destroyed_; }

  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  // Sets the cached state of this subtree to what the flags above it say; true if this node's changed.
  bool RefreshActiveInHierarchy();
  void SetSubtreeActiveInHierarchy(bool active);
  // Tells the behaviours of a subtree whose state just changed: OnEnable or OnDisable, and Awake for
  // those that have never been active.
  void NotifyActiveChanged(bool nowActive);
  void CollectEnabling(bool nowActive, std::vector<Behaviour*>& waking);

  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInHierarchy_ = true;  // active_ here and in every parent
  bool destroyed_ = false;
  Node* parent_ = nullptr;
  Engine* engine_;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
