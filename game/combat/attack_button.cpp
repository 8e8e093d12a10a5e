/*
 * Replaces the base click handling, so it has to raise OnButtonClick itself.
 */
#include "game/combat/attack_button.h"

#include "game/core/data_ctrl.h"

namespace game {

void AttackButton::OnClick() {
  OnButtonClick.Raise();
  if (DataCtrl::CurrentTutorialStep == kAttackTutorialStep) HideClickImage();
}

}  // namespace game
