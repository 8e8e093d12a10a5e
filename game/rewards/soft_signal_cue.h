#pragma once
// A soft cue: a marker that pulses on a button while its rule holds. The marker's picture can be switched
// off on its own (the gacha panel does so once the player has looked at the box it points at).

#include <string>

#include "game/rewards/signal_cue_base.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace game {

class SoftSignalCue : public SignalCueBase {
 public:
  engine::Node* targetObject = nullptr;        // the marker; optional
  engine::Animator* targetAnimator = nullptr;  // optional: a pulse drawn by an animator
  engine::Node* targetImage = nullptr;         // the marker's picture inside targetObject; optional
  std::string playAnimation = "Pulse";
  std::string stopAnimation = "Idle";

  void SignalReceiver_ActiveSignal() override;
  void SignalReceiver_InactiveSignal() override;
  void TriggerSoftSignal() { SignalReceiver_ActiveSignal(); }
  void TriggerSoftSignalOff() { SignalReceiver_InactiveSignal(); }
  void EnableImage();
  void DisableImage();
  bool IsSignalActive() const;
  void Inspect(engine::Inspector& inspector) const override;
};

}  // namespace game
