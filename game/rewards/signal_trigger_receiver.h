#pragma once
// A hint's rule over the progress conditions: it hears every condition the signal manager raises and
// switches its cue on or off. A one-shot receiver remembers in the save that the player used its cue and
// never reacts again.

#include <array>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"
#include "game/rewards/signal_trigger_holder.h"

namespace game {

class SignalTriggerReceiver : public engine::Behaviour {
 public:
  // Raised when any receiver becomes enabled: the manager evaluates every condition again.
  static inline engine::Event<> OnReceiverEnabled;

  SignalTriggerReceiver();
  ~SignalTriggerReceiver() override;

  // The rule, evaluated in order; its AND terms come first.
  std::vector<SignalTriggerHolder> eventTriggers;
  bool isUnique = false;

  engine::Event<> ActiveSignal;
  engine::Event<> InactiveSignal;

  void OnEnable() override;
  void Inspect(engine::Inspector& inspector) const override;

  // The manager hands every condition's new status to every receiver, enabled or not.
  void Evaluate(EventTriggers condition, bool status);
  void ActivateSignal();
  void DeactivateSignal();
  // The player acted on the cue: a one-shot receiver whose cue is up saves that and stays off for good;
  // before the cue was ever shown the tap only keeps it off.
  void SignalUsed();

  // The key a one-shot receiver is saved under: its object's name, then "_" and the condition of every
  // term. Receivers that share an object name take their object's path instead, so that one's use
  // never silences the other.
  std::string SavedKey() const;
  bool IsUsed() const;

  // Every receiver of the scene, in creation order.
  static const std::vector<SignalTriggerReceiver*>& All() { return receivers_; }

 private:
  std::array<bool, kEventTriggerCount> status_{};
  // The last signal raised was the active one: the cue is up.
  bool shown_ = false;
  static inline std::vector<SignalTriggerReceiver*> receivers_;
};

}  // namespace game
