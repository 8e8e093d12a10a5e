#pragma once
// The base of every signal cue: it follows one receiver, showing itself when the receiver's rule holds
// and hiding when it does not. A tap on the cue's button counts as using it.

#include "engine/scene/behaviour.h"

namespace game {

class SignalTriggerReceiver;

class SignalCueBase : public engine::Behaviour {
 public:
  SignalTriggerReceiver* receiver = nullptr;  // scene reference

  // The creation step: the cue listens to its receiver from now on.
  void Awake() override;

  virtual void SignalReceiver_InactiveSignal() {}
  virtual void SignalReceiver_ActiveSignal() {}
  virtual void OnClickBtn();
};

}  // namespace game
