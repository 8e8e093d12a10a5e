/*
 * Hooks the engine button's press and release to two handlers, which look at IsInteractable at
 * that moment before they raise the matching event.
 */
#include "game/combat/parry_button.h"

#include "engine/ui/button.h"

namespace game {

ParryButton::ParryButton(engine::Button& button) : ActionButton(button) {
  pressSubscription_ = button.OnPress().Subscribe([this] { OnPointerDown(); });
  releaseSubscription_ = button.OnRelease().Subscribe([this] { OnPointerUp(); });
}

void ParryButton::OnPointerDown() {
  if (IsInteractable) OnButtonPressed.Raise();
}

void ParryButton::OnPointerUp() {
  if (IsInteractable) OnButtonReleased.Raise();
}

}  // namespace game
