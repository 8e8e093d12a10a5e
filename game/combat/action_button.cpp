/*
 * Ties a platform button's clicks to OnButtonClick and keeps its usable state, grey layer and hint
 * image in step.
 */
#include "game/combat/action_button.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"

namespace game {

ActionButton::ActionButton(engine::Button& button) : _button(&button) {
  // Calls the virtual OnClick, so an override such as AttackButton's runs first and decides what
  // else a tap does.
  clickSubscription_ = button.OnClick().Subscribe([this] { OnClick(); });
}

void ActionButton::OnClick() {
  OnButtonClick.Raise();
}

void ActionButton::DisableButton() {
  _button->interactable = false;
  IsInteractable = false;
  if (disableLayer != nullptr) disableLayer->color = {0, 0, 0, kDisabledLayerAlpha};
  // Runs last, so an override already sees the button as not interactable.
  OnDisabled();
}

void ActionButton::EnableButton() {
  _button->interactable = true;
  IsInteractable = true;
  if (disableLayer != nullptr) disableLayer->color = engine::Color::Clear();
}

void ActionButton::ShowClickImage() {
  // The hint is optional; without one this does nothing.
  if (animatedClickImage != nullptr) animatedClickImage->SetActive(true);
}

void ActionButton::HideClickImage() {
  if (animatedClickImage != nullptr) animatedClickImage->SetActive(false);
}

void ActionButton::Inspect(engine::Inspector& inspector) const {
  inspector.Field("IsInteractable", IsInteractable);
}

}  // namespace game
