#pragma once
// The costume/weapon difference cue: when one gacha level lags the other by the manager's gap, the gacha
// button pulses and, inside the gacha panel, the box of the lagging kind pulses too.

#include <string>

#include "game/rewards/signal_cue_base.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace game {

class SoftSignalCue;

class CostumeWeaponDifferenceCue : public SignalCueBase {
 public:
  SoftSignalCue* weaponBoxSignalCue = nullptr;  // scene references
  SoftSignalCue* armorBoxSignalCue = nullptr;
  engine::Node* targetObject = nullptr;
  engine::Animator* targetAnimator = nullptr;  // optional
  std::string playAnimation = "Pulse";
  std::string stopAnimation = "Idle";
  engine::Node* ripple = nullptr;  // the cue's first child, found at start

  // The gacha levels last compared.
  int highestWeapon = 0, highestCostume = 0;

  void Start() override;
  void SignalReceiver_ActiveSignal() override;
  void SignalReceiver_InactiveSignal() override;
  void OnClickBtn() override;
  // A box of the gacha panel tapped: its pulse has done its work.
  void DisableInPanelSignal(bool isWeapon);
  void Inspect(engine::Inspector& inspector) const override;

 private:
  void Play(const std::string& state);
  void BothImages(bool enabled);
};

}  // namespace game
