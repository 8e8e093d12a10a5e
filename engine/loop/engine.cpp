#include "engine/loop/engine.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/net/http.h"
#include "engine/store/pref_store.h"

namespace engine {

Engine::Engine(uint64_t seed) : random_(seed), persistentRoot_(std::make_unique<Node>("Persistent", *this)) {
  if (current_ == nullptr) current_ = this;
  // Showing a pooled object for the first time wakes it; these lists then never grow in a fight.
  wakeList_.reserve(64);
  pendingStart_.reserve(64);
}

Engine::~Engine() {
  // Free the trees while the scheduler still exists: behaviours stop their routines as they go.
  quitting_ = true;
  if (scene_) DestroyTree(std::move(scene_->root_));
  DestroyTree(std::move(persistentRoot_));
  scene_.reset();
  if (current_ == this) current_ = nullptr;
}

void Engine::Frame(double dt, double realDt) {
  inFrame_ = true;

  // 1. Time first, so every step of the frame sees the same clock.
  clock_.Advance(dt, realDt);
  routines_.SetTime(clock_.frameCount, clock_.time, clock_.realTime);

  // 2. Web answers, before input and logic, so their handlers' effects are visible to this whole frame.
  if (http_) http_->Poll();

  // 3. Input, before the updates that read the state it changes (a tap is seen by this frame's Update).
  inputScratch_.swap(input_);
  for (auto& input : inputScratch_) input();
  inputScratch_.clear();

  // 4. Per-frame logic, in creation order, of the active behaviours only. Behaviours made during this
  //    step first update next frame; one disabled or destroyed during it is skipped at once.
  FlushAwake();
  StartPending();
  const auto fdt = static_cast<float>(dt);
  const uint64_t madeBefore = nextOrder_;
  walking_ = true;
  for (walkNext_ = 0; walkNext_ < active_.size();) {
    Behaviour* b = active_[walkNext_++];
    if (b->order_ > madeBefore) break;
    if (b->started_ && b->enabledCalled_ && !b->destroyed_) b->Update(fdt);
  }
  walking_ = false;

  // 5. Routines and delayed calls, after Update, so a wait that ends this frame sees this frame's logic.
  routines_.Tick();

  // 6. Animators, after logic has set their triggers; clip events raised here act within the frame.
  onAnimate_.Raise(fdt);

  // 7. Late work that must see everything above (trailing bars, camera shake), then scene changes and
  //    frees, then one store commit for everything the frame wrote.
  const uint64_t madeBeforeLate = nextOrder_;
  walking_ = true;
  for (walkNext_ = 0; walkNext_ < active_.size();) {
    Behaviour* b = active_[walkNext_++];
    if (b->order_ > madeBeforeLate) break;
    if (b->started_ && b->enabledCalled_ && !b->destroyed_) b->LateUpdate(fdt);
  }
  walking_ = false;
  onLateWork_.Raise(fdt);
  inFrame_ = false;
  if (pendingScene_ >= 0) DoLoadScene(std::exchange(pendingScene_, -1));
  FreeDestroyed();
  if (prefs_) prefs_->CommitFrame(clock_.time);

  // 8. Drawing belongs to the desktop shell, which calls this function and then renders.
}

void Engine::RunFrames(uint64_t frames) {
  for (uint64_t i = 0; i < frames && !quitting_; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  const double end = clock_.time + seconds - RoutineScheduler::kTimeTolerance;
  while (clock_.time < end && !quitting_) Step();
}

void Engine::RegisterScene(int index, std::string name, SceneBuilder build) {
  sceneTable_[index] = SceneEntry{std::move(name), std::move(build)};
}

void Engine::LoadScene(int index) {
  if (!sceneTable_.contains(index)) {
    Log::Error("[ENGINE] No scene with index {}", index);
    return;
  }
  if (inFrame_ || building_ > 0) {
    pendingScene_ = index;
  } else {
    DoLoadScene(index);
  }
}

void Engine::DoLoadScene(int index) {
  const SceneEntry& entry = sceneTable_.at(index);
  if (scene_) {
    scene_->root().Destroy();
    FreeDestroyed();
  }
  // A scene change is a moment the player may leave at: everything written so far, the old scene's
  // last words included, goes to disk.
  if (prefs_) prefs_->Save();
  scene_ = std::make_unique<Scene>(index, entry.name, *this);
  ++building_;
  entry.build(*scene_);
  --building_;
  // The builder has handed every reference; now every Awake, then the scene-loaded listeners (which may
  // rely on every registration), then every Start, then frames.
  FlushAwake();
  onSceneLoaded_.Raise(*scene_);
  StartPending();
  FreeDestroyed();
}

void Engine::DontDestroyOnLoad(Node& node) {
  Node* top = &node;
  const Node* sceneRoot = scene_ ? &scene_->root() : nullptr;
  while (top->parent() && top->parent() != sceneRoot && top->parent() != persistentRoot_.get())
    top = top->parent();
  top->SetParent(*persistentRoot_);
}

Node& Engine::CreateNode(std::string name) {
  Node& parent = scene_ ? scene_->root() : *persistentRoot_;
  return parent.AddChild(std::move(name));
}

Node* Engine::Find(std::string_view nameOrPath) const {
  if (scene_) {
    if (Node* n = scene_->root().Find(nameOrPath)) return n;
  }
  return persistentRoot_ ? persistentRoot_->Find(nameOrPath) : nullptr;
}

void Engine::Register(Behaviour& behaviour) {
  behaviour.order_ = ++nextOrder_;
  behaviours_.push_back(&behaviour);
  // Outside a scene build a new behaviour on an active node wakes at once, as code that creates one
  // expects; on a hidden node it wakes when the node is first shown.
  if (building_ > 0 || behaviour.node().activeInHierarchy()) {
    const size_t from = wakeList_.size();
    wakeList_.push_back(&behaviour);
    Wake(from);
  }
}

void Engine::FlushAwake() {
  if (building_ > 0 || pendingAwake_.empty()) return;
  const size_t from = wakeList_.size();
  for (Behaviour* b : pendingAwake_) b->queuedAwake_ = false;
  wakeList_.insert(wakeList_.end(), pendingAwake_.begin(), pendingAwake_.end());
  pendingAwake_.clear();
  Wake(from);
}

void Engine::Wake(size_t from) {
  const size_t end = wakeList_.size();
  if (building_ > 0) {
    for (size_t i = from; i < end; ++i) {
      Behaviour* b = wakeList_[i];
      if (b->queuedAwake_ || b->awoken_ || b->destroyed_) continue;
      b->queuedAwake_ = true;
      pendingAwake_.push_back(b);
    }
    wakeList_.resize(from);
    return;
  }
  const auto first = wakeList_.begin() + static_cast<std::ptrdiff_t>(from);
  std::sort(first, wakeList_.end(),
            [](const Behaviour* a, const Behaviour* b) { return a->order_ < b->order_; });
  // Awake may create behaviours (which wake in a batch of their own) or destroy itself (a second copy of
  // a single instance); it is freed after the batch, never while the walk still holds it. The list may
  // grow (and move) meanwhile, so it is walked by index.
  ++deferFree_;
  for (size_t i = from; i < end; ++i) {
    Behaviour* b = wakeList_[i];
    if (b->destroyed_ || b->awoken_ || !b->node().activeInHierarchy()) continue;
    b->awoken_ = true;
    b->Awake();
    if (b->destroyed_) continue;
    Enable(*b);
    pendingStart_.push_back(b);
  }
  --deferFree_;
  wakeList_.resize(from);
  // Nested in another walk (an Awake that shows an object), the outer one frees once it is done.
  if (!inFrame_ && deferFree_ == 0) FreeDestroyed();
}

void Engine::StartPending() {
  if (pendingStart_.empty()) return;
  ++deferFree_;
  // Start may wake more behaviours, which join the end of the list and start in this same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (b->started_ || b->destroyed_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
  // One hidden again before its Start keeps waiting for it.
  std::erase_if(pendingStart_, [](const Behaviour* b) { return b->started_ || b->destroyed_; });
  --deferFree_;
  if (!inFrame_ && deferFree_ == 0) FreeDestroyed();
}

void Engine::Enable(Behaviour& b) {
  if (!b.awoken_ || b.enabledCalled_ || b.destroyed_ || !b.isActiveAndEnabled()) return;
  b.enabledCalled_ = true;
  InsertActive(b);
  b.OnEnable();
}

void Engine::Disable(Behaviour& b) {
  if (!b.enabledCalled_) return;
  b.enabledCalled_ = false;
  RemoveActive(b);
  b.OnDisable();
}

void Engine::InsertActive(Behaviour& b) {
  const auto at =
      std::upper_bound(active_.begin(), active_.end(), b.order_,
                       [](uint64_t order, const Behaviour* other) { return order < other->order_; });
  const auto index = static_cast<size_t>(at - active_.begin());
  active_.insert(at, &b);
  if (walking_ && index < walkNext_) ++walkNext_;
}

void Engine::RemoveActive(Behaviour& b) {
  const auto at =
      std::lower_bound(active_.begin(), active_.end(), b.order_,
                       [](const Behaviour* other, uint64_t order) { return other->order_ < order; });
  if (at == active_.end() || *at != &b) return;
  const auto index = static_cast<size_t>(at - active_.begin());
  active_.erase(at);
  if (walking_ && index < walkNext_) --walkNext_;
}

void Engine::Kill(Behaviour& b) {
  if (b.destroyed_) return;
  Disable(b);
  b.destroyed_ = true;
  routines_.StopAll(&b);
  routines_.CancelInvoke(&b);
  b.subscriptions_.clear();
}

void Engine::Destroyed(Node& node) {
  if (node.destroyed_) return;
  // Mark the whole subtree now, so nothing of it runs again, even later in this frame.
  std::vector<Node*> stack{&node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->destroyed_ = true;
    for (const auto& c : n->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) Kill(*b);
    }
    for (const auto& child : n->children_) stack.push_back(child.get());
  }
  destroyedNodes_.push_back(&node);
  if (!inFrame_ && building_ == 0 && deferFree_ == 0 && !quitting_) FreeDestroyed();
}

void Engine::FreeDestroyed() {
  while (!destroyedNodes_.empty()) {
    Node* node = destroyedNodes_.back();
    destroyedNodes_.pop_back();
    if (Node* parent = node->parent_) {
      auto& siblings = parent->children_;
      auto it =
          std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == node; });
      if (it == siblings.end()) continue;  // already freed with an ancestor
      std::unique_ptr<Node> owned = std::move(*it);
      siblings.erase(it);
      DestroyTree(std::move(owned));
    } else if (scene_ && node == scene_->root_.get()) {
      DestroyTree(std::move(scene_->root_));
      scene_->root_ = std::make_unique<Node>(scene_->name_, *this);
    }
  }
}

void Engine::DestroyTree(std::unique_ptr<Node> root) {
  if (!root) return;
  if (!root->destroyed_) {
    const bool wasQuitting = std::exchange(quitting_, true);  // no recursive frees while we walk
    Destroyed(*root);
    quitting_ = wasQuitting;
  }
  // OnDestroy for every behaviour that woke, parents before children, in creation order.
  std::vector<Node*> order{root.get()};
  for (size_t i = 0; i < order.size(); ++i) {
    for (const auto& child : order[i]->children_) order.push_back(child.get());
  }
  // Nodes of this tree destroyed on their own earlier are freed with it, not again later.
  if (!destroyedNodes_.empty()) {
    std::vector<Node*> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::erase_if(destroyedNodes_,
                  [&](Node* n) { return std::binary_search(sorted.begin(), sorted.end(), n); });
  }
  for (Node* n : order) {
    for (const auto& c : n->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
    }
  }
  std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed_; });
  std::erase_if(pendingAwake_, [](Behaviour* b) { return b->destroyed_; });
  std::erase_if(pendingStart_, [](Behaviour* b) { return b->destroyed_; });
  root.reset();
}

void Engine::SetFocus(bool hasFocus) {
  if (hasFocus_ == hasFocus) return;
  hasFocus_ = hasFocus;
  ++deferFree_;
  for (Behaviour* b : Behaviours()) {
    if (!b->destroyed_ && b->awoken_ && b->isActiveAndEnabled()) b->OnApplicationFocus(hasFocus);
  }
  --deferFree_;
  if (!inFrame_) FreeDestroyed();
  if (!hasFocus && prefs_) prefs_->Save();
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  ++deferFree_;
  for (Behaviour* b : Behaviours()) {
    if (!b->destroyed_ && b->awoken_ && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
  }
  --deferFree_;
  if (!inFrame_) FreeDestroyed();
  if (paused && prefs_) prefs_->Save();
}

void Engine::Quit() {
  if (quitting_) return;
  ++deferFree_;
  for (Behaviour* b : Behaviours()) {
    if (!b->destroyed_ && b->awoken_) b->OnApplicationQuit();
  }
  --deferFree_;
  if (prefs_) prefs_->Save();
  quitting_ = true;
  if (scene_) DestroyTree(std::move(scene_->root_));
  DestroyTree(std::move(persistentRoot_));
  scene_.reset();
  persistentRoot_ = std::make_unique<Node>("Persistent", *this);
  if (prefs_) prefs_->Save();
}

std::vector<Behaviour*> Engine::Behaviours() const {
  std::vector<Behaviour*> live;
  live.reserve(behaviours_.size());
  for (Behaviour* b : behaviours_) {
    if (!b->destroyed_) live.push_back(b);
  }
  return live;
}

}  // namespace engine
