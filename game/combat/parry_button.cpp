#include "game/combat/parry_button.h"

#include "engine/ui/button.h"

namespace game {

ParryButton::ParryButton(engine::Button& button) : ActionButton(button) {
  pressSubscription_ = button.OnPress().Subscribe([this] { OnPointerDown(); });
  releaseSubscription_ = button.OnRelease().Subscribe([this] { OnPointerUp(); });
}

void ParryButton::OnPointerDown() {
  if (!IsInteractable) return;
  held_ = true;
  OnButtonPressed.Raise();
}

void ParryButton::OnPointerUp() {
  // Every press passed on gets its release, whatever happened to the button in between.
  LetGo();
}

void ParryButton::OnDisabled() {
  LetGo();
}

void ParryButton::LetGo() {
  if (!held_) return;
  held_ = false;
  OnButtonReleased.Raise();
}

}  // namespace game
