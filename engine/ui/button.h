#pragma once
// A pressable control. Input reaches it in the frame's input step: a press, a release, and a click when
// both happened on this button while it was interactable. The shell and the driver call these methods.

#include "engine/event/event.h"
#include "engine/scene/component.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;

  Event<>& OnPress() { return onPress_; }
  Event<>& OnRelease() { return onRelease_; }
  Event<>& OnClick() { return onClick_; }

  // A pointer went down on the button. Ignored unless the button can be used now.
  void Press();
  // The pointer came up; `over` tells whether it was still on the button, which makes it a click.
  void Release(bool over = true);
  // Press and release in one go, as a tap.
  void Tap() {
    Press();
    Release(true);
  }
  bool pressed() const { return pressed_; }

 private:
  bool Usable() const;

  Event<> onPress_, onRelease_, onClick_;
  bool pressed_ = false;
};

}  // namespace engine
