#pragma once
// The PARRY button: held, not tapped. The pointer going down raises the guard and coming up drops it;
// a greyed-out button passes neither on.

#include "game/combat/action_button.h"

namespace game {

class ParryButton : public ActionButton {
 public:
  explicit ParryButton(engine::Button& button);

  engine::Event<> OnButtonPressed;
  engine::Event<> OnButtonReleased;

  void OnPointerDown();
  void OnPointerUp();

 private:
  engine::Subscription pressSubscription_, releaseSubscription_;
};

}  // namespace game
