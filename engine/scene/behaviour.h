#pragma once
// The base of every manager: game logic on a node, called by the engine (Awake, Start, Update, ...),
// owning its routines, delayed calls and subscriptions. Destroying it stops the first two at once and
// drops the last, so nothing of a dead manager ever runs.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/inspector.h"

namespace engine {

class Engine;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // Once, when the node is first active after creation; scene references are already handed over.
  virtual void Awake() {}
  // Once, after every Awake of the same batch, before the first Update.
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  // Frame step 7: work that must see this frame's updates, routines and animation (trailing bars, shake).
  virtual void LateUpdate(float /*dt*/) {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // The state worth seeing in a dump or the debug overlay; managers list their fields here.
  virtual void Inspect(Inspector& /*inspector*/) const {}

  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Runs the routine at once up to its first wait. Refused (with a warning) while the node is inactive,
  // since deactivating a node stops its routines.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  bool IsRunning(RoutineHandle handle) const;

  void Invoke(std::string_view name, double delaySeconds, std::function<void()> fn);
  void InvokeRepeating(std::string_view name, double delaySeconds, double repeatSeconds,
                       std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Keeps a subscription until this behaviour is destroyed.
  void Listen(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

 private:
  friend class Engine;
  friend class Node;
  uint64_t order_ = 0;  // creation order, which every walk of the engine keeps
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  bool queuedAwake_ = false;  // waits in the engine's list for the end of a scene build
  std::vector<Subscription> subscriptions_;
};

}  // namespace engine
