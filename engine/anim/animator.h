#pragma once
// Plays a fighter's state graph: the game sets triggers, bools and floats; the animator moves from state
// to state, runs each state's clip at its speed and tells the owner, by name, which clip events passed.
// It advances in the frame's animation step. All animators of an engine step together, in two passes:
// first every animator advances its time and decides its transitions, then every animator raises the
// events it passed, in time order. So a parameter set before the step is seen by every animator, whatever
// their order, and what an event sets is seen by all of them in the next step.

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Animator : public Behaviour {
 public:
  using EventReceiver = std::function<void(std::string_view event)>;

  // Hash a parameter or state name once, into a class-wide constant, and pass the number to the calls.
  static constexpr int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
  ~Animator() override;

  // Starts over in the default state with every parameter at its default and no trigger set.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // A set trigger stays set until a transition that names it fires or it is reset. A parameter the graph
  // does not declare, or of another type, is ignored with one warning per name.
  void SetTrigger(int id);
  void ResetTrigger(int id);
  bool IsTriggerSet(int id) const;
  void SetBool(int id, bool value);
  bool GetBool(int id) const;  // false for unknown ones
  void SetFloat(int id, float value);
  float GetFloat(int id) const;  // 0 for unknown ones
  // The same by name, hashing on every call: for tools and tests, not for the fight.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }

  // Scales the time of every state; a negative or not-a-number speed plays as 0.
  float speed = 1;

  // Jumps to a state at its start; its events at time 0 are raised in the next step.
  void Play(int stateHash);
  bool IsInState(int stateHash) const;
  int currentStateHash() const;
  std::string_view currentStateName() const;  // empty without a controller
  double stateTime() const { return time_; }  // seconds into the current clip (of clip time)
  float normalizedTime() const;               // 0 to 1 through the current clip

  // Who hears the clip events: the node's animation-event manager. Without one, events are dropped.
  void SetEventReceiver(EventReceiver receiver);

  // One step of this animator alone (both passes); the engine's animation step does this for all.
  void Advance(float dt);

  // The current pose, one entry per joint of the controller.
  size_t jointCount() const;
  void SamplePose(std::span<JointPose> out) const;

  void Awake() override;
  void Inspect(Inspector& inspector) const override;

 private:
  struct StepGroup;

  const AnimatorController::State& state() const {
    return controller_->states()[static_cast<size_t>(state_)];
  }
  // First pass: time, clip ends and at most one transition. Second pass: the events passed.
  void AdvanceTime(float dt);
  void RaiseEvents();
  void Enter(int state);
  void QueueEventsUpTo(double time);
  bool EvaluateTransitions();
  double Rate() const;
  int Slot(int id, AnimatorParameterType type, std::string_view call) const;
  void Leave();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;  // per parameter of the controller: trigger and bool 0 or 1, or the float
  int state_ = 0;
  double time_ = 0;
  size_t nextEvent_ = 0;  // events of the current cycle before this one are queued already
  std::vector<const AnimationEvent*> queued_;
  std::vector<const AnimationEvent*> raising_;
  EventReceiver receiver_;
  EventReceiver pendingReceiver_;
  bool receiverPending_ = false;
  bool raisingEvents_ = false;
  mutable std::vector<int> warned_;  // parameter hashes already warned about
  StepGroup* group_ = nullptr;
};

}  // namespace engine
