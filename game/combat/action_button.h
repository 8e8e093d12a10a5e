#pragma once
// The base of the fight's on-screen buttons: it sits on a platform button, passes its clicks on as
// OnButtonClick, and can be greyed out (a half-black layer over it) or point the player at itself with
// the tutorial's bouncing hint.

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace game {

class ActionButton : public engine::Behaviour {
 public:
  // The layer's colour over a disabled and over a usable button.
  static constexpr float kDisabledLayerAlpha = 0.5f;

  // Listens to `button`'s clicks from now on.
  explicit ActionButton(engine::Button& button);

  engine::Node* animatedClickImage = nullptr;  // the pointing hint; optional
  engine::Image* disableLayer = nullptr;       // optional
  bool IsInteractable = true;
  engine::Event<> OnButtonClick;

  engine::Button& button() const { return *_button; }

  virtual void OnClick();
  void DisableButton();
  void EnableButton();
  void ShowClickImage();
  void HideClickImage();

  void Inspect(engine::Inspector& inspector) const override;

 protected:
  // The button was just greyed out: a button that holds something for a press lets go of it here.
  virtual void OnDisabled() {}

  engine::Button* _button;

 private:
  engine::Subscription clickSubscription_;
};

}  // namespace game
