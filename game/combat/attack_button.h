#pragma once
// The ATTACK button: a tap is one attack. In the tutorial's attack step the first tap also puts the
// pointing hint away, since the player has found the button.

#include "game/combat/action_button.h"

namespace game {

class AttackButton : public ActionButton {
 public:
  static constexpr int kAttackTutorialStep = 1;

  using ActionButton::ActionButton;

  void OnClick() override;
};

}  // namespace game
