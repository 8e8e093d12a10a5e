/*
 * Keeps the scene tree, in which a parent owns its children and a child points back at its parent.
 * Whether a node is active with all its ancestors is cached, and SetActive and SetParent refresh
 * that cache for the whole subtree before they notify behaviours. World position and scale are not
 * stored but worked out through the parents on each call. Registering, enabling, waking and
 * destroying are passed on to the engine.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/scene/behaviour.h"

namespace engine {

Node::Node(std::string name, Engine& engine) : name_(std::move(name)), engine_(&engine) {}

Node::~Node() = default;

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Under a hidden parent only the node's own flag changes: the cached state stays false, so no
  // behaviour is notified.
  if (RefreshActiveInHierarchy() && !destroyed_) NotifyActiveChanged(activeInHierarchy_);
}

bool Node::RefreshActiveInHierarchy() {
  const bool now = active_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return false;
  SetSubtreeActiveInHierarchy(now);
  return true;
}

// Relies on a child with active_ false having a cached state of false already, so skipping it
// leaves the cache right.
void Node::SetSubtreeActiveInHierarchy(bool active) {
  activeInHierarchy_ = active;
  for (const auto& child : children_) {
    // A hidden child stays hidden whatever its parent does, and so does everything below it.
    if (child->active_) child->SetSubtreeActiveInHierarchy(active);
  }
}

void Node::NotifyActiveChanged(bool nowActive) {
  // Every flag of the subtree is already current, so an OnEnable that looks at its children sees them
  // as they are now. Behaviours that wake for the first time are collected at the end of the engine's
  // wake list and woken after the others are enabled.
  std::vector<Behaviour*>& waking = engine_->wakeList_;
  // The list is shared and may already hold entries. With 2 waiting and 3 added here, `from` is 2
  // and Wake starts at the first of the new ones.
  const size_t from = waking.size();
  CollectEnabling(nowActive, waking);
  if (waking.size() > from) engine_->Wake(from);
}

void Node::CollectEnabling(bool nowActive, std::vector<Behaviour*>& waking) {
  for (const auto& c : components_) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b == nullptr) continue;
    if (nowActive) {
      if (b->awoken_) {
        engine_->Enable(*b);
      } else if (!b->destroyed_) {
        waking.push_back(b);
      }
    } else {
      engine_->Disable(*b);
      // Deactivating an object stops its routines; its delayed calls keep their time.
      engine_->routines().StopAll(b);
    }
  }
  for (const auto& child : children_) {
    // A child hidden by its own flag was inactive before and still is, so its behaviours must not
    // hear of a change.
    if (child->active_ && !child->destroyed_) child->CollectEnabling(nowActive, waking);
  }
}

// The parent's scale stretches the offset: a parent at x = 10 with scale 2 puts a child with local
// x = 3 at 16. No rotation enters into it.
Vec3 Node::WorldPosition() const {
  return parent_ == nullptr ? localPosition
                            : parent_->WorldPosition() + localPosition.Scale(parent_->WorldScale());
}

Vec3 Node::WorldScale() const {
  return parent_ == nullptr ? localScale : parent_->WorldScale().Scale(localScale);
}

// The inverse of WorldPosition: world x = 16 under a parent at 10 with scale 2 gives local (16 -
// 10) / 2 = 3.
void Node::SetWorldPosition(Vec3 position) {
  if (parent_ == nullptr) {
    localPosition = position;
    return;
  }
  const Vec3 origin = parent_->WorldPosition();
  const Vec3 scale = parent_->WorldScale();
  // On an axis scaled to 0 every local value lands on the parent's origin, so 0 is used in place
  // of a division by zero.
  auto divide = [](float value, float by) { return by != 0 ? value / by : 0.0f; };
  localPosition = {divide(position.x - origin.x, scale.x), divide(position.y - origin.y, scale.y),
                   divide(position.z - origin.z, scale.z)};
}

Node& Node::AddChild(std::string name) {
  children_.push_back(std::make_unique<Node>(std::move(name), *engine_));
  Node& child = *children_.back();
  child.parent_ = this;
  // Copied without notifying, since a new child has no components yet. The returned reference
  // survives growth of the list, which moves the pointers and not the nodes.
  child.activeInHierarchy_ = activeInHierarchy_;
  return child;
}

void Node::SetParent(Node& newParent) {
  // A node without a parent stays where it is, as there is no child list to take its ownership
  // from.
  if (&newParent == parent_ || !parent_) return;
  for (const Node* n = &newParent; n; n = n->parent_) {
    if (n == this) return;  // would make a cycle
  }
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  // Ownership is taken out before the erase, which would otherwise delete this node in the middle
  // of its own method.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  // The local position is kept, so the node's place in the world changes with its new parent.
  parent_ = &newParent;
  newParent.children_.push_back(std::move(self));
  // Moving under a hidden parent hides the node as surely as hiding it would, and the other way round.
  if (RefreshActiveInHierarchy() && !destroyed_) NotifyActiveChanged(activeInHierarchy_);
}

size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<size_t>(
      std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; }) -
      siblings.begin());
}

void Node::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const auto from = siblings.begin() + static_cast<std::ptrdiff_t>(SiblingIndex());
  std::unique_ptr<Node> self = std::move(*from);
  siblings.erase(from);
  // The index counts places after the removal: in A B C D, moving A to 2 gives B C A D. Anything
  // past the end puts the node last.
  const size_t at = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void Node::Attach(std::unique_ptr<Component> component) {
  // Must come before Register, because a behaviour reaches the engine through its node.
  component->node_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) engine_->Register(*b);
}

// Compares from the right, so a path may start at any ancestor: "HUD/Bar" matches root/HUD/Bar by
// checking "Bar" here and "HUD" on the parent. A path longer than the chain of parents fails at
// the null node.
bool Node::MatchesPath(std::string_view nameOrPath) const {
  const Node* n = this;
  while (true) {
    const size_t slash = nameOrPath.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? nameOrPath : nameOrPath.substr(slash + 1);
    if (!n || n->name_ != last) return false;
    if (slash == std::string_view::npos) return true;
    nameOrPath = nameOrPath.substr(0, slash);
    n = n->parent_;
  }
}

// Searches depth first and returns the first match in child order; a destroyed node hides
// everything below it.
Node* Node::Find(std::string_view nameOrPath) {
  if (destroyed_) return nullptr;
  if (MatchesPath(nameOrPath)) return this;
  for (const auto& child : children_) {
    if (Node* found = child->Find(nameOrPath)) return found;
  }
  return nullptr;
}

// Looks at direct children only and compares the whole name, so a slash is not treated as a path.
Node* Node::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (!child->destroyed_ && child->name_ == name) return child.get();
  }
  return nullptr;
}

std::string Node::Path() const {
  std::string path = name_;
  for (const Node* n = parent_; n; n = n->parent_) path = n->name_ + "/" + path;
  return path;
}

void Node::Destroy() {
  engine_->Destroyed(*this);
}

}  // namespace engine
