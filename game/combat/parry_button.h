#pragma once
// The PARRY button: held, not tapped. The pointer going down raises the guard and coming up drops it.
// A greyed-out button raises no guard, and greying it out while held drops the guard at once: the
// finger may stay down for seconds, and a guard nobody can release would go on charging stamina.

#include "game/combat/action_button.h"

namespace game {

class ParryButton : public ActionButton {
 public:
  explicit ParryButton(engine::Button& button);

  engine::Event<> OnButtonPressed;
  engine::Event<> OnButtonReleased;

  void OnPointerDown();
  void OnPointerUp();
  // A press was passed on and its release has not been yet.
  bool IsHeld() const { return held_; }

 protected:
  void OnDisabled() override;

 private:
  void LetGo();
  bool held_ = false;
  engine::Subscription pressSubscription_, releaseSubscription_;
};

}  // namespace game
