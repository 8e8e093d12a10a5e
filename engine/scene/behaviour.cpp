/*
 * Connects game logic on a node to the engine: routines and delayed calls go to the shared
 * scheduler with `this` as the owner, and changes of the enabled state go to the engine itself.
 * The scheduler knows the owner only by address, so a behaviour's work has to be stopped before
 * its memory is freed.
 */
#include "engine/scene/behaviour.h"

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"

namespace engine {

Behaviour::~Behaviour() {
  // Normally the engine has stopped everything already; this covers a node freed by hand.
  if (!destroyed_) {
    engine().routines().StopAll(this);
    engine().routines().CancelInvoke(this);
  }
}

Engine& Behaviour::engine() const {
  return node().engine();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the engine is told, so isActiveAndEnabled() already gives the new state to whatever
  // the engine calls.
  enabled_ = enabled;
  if (enabled) {
    engine().Enable(*this);
  } else {
    engine().Disable(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && node().activeInHierarchy();
}

// Only destruction and an inactive node refuse a routine; a behaviour that is merely disabled can
// still start one.
RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (destroyed_ || !node().activeInHierarchy()) {
    Log::Warning("[ENGINE] Routine not started: {} is inactive", node().Path());
    return {};
  }
  return engine().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
  engine().routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
  engine().routines().StopAll(this);
}

bool Behaviour::IsRunning(RoutineHandle handle) const {
  return engine().routines().IsRunning(handle);
}

// Unlike a routine, a delayed call is accepted while the node is inactive.
void Behaviour::Invoke(std::string_view name, double delaySeconds, std::function<void()> fn) {
  if (destroyed_) return;
  engine().routines().Invoke(this, name, delaySeconds, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string_view name, double delaySeconds, double repeatSeconds,
                                std::function<void()> fn) {
  if (destroyed_) return;
  // A repeat of zero or less is passed as 0, which the scheduler treats as a call that runs once.
  engine().routines().Invoke(this, name, delaySeconds, std::move(fn), repeatSeconds > 0 ? repeatSeconds : 0);
}

void Behaviour::CancelInvoke(std::string_view name) {
  engine().routines().CancelInvoke(this, name);
}

void Behaviour::CancelInvoke() {
  engine().routines().CancelInvoke(this);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  return engine().routines().IsInvoking(this, name);
}

}  // namespace engine
