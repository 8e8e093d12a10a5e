#pragma once
// An on/off switch. A tap flips it; listeners hear every change.

#include "engine/event/event.h"
#include "engine/scene/component.h"

namespace engine {

class Toggle : public Component {
 public:
  bool interactable = true;

  bool isOn() const { return on_; }
  void SetIsOn(bool on) {
    if (on == on_) return;
    on_ = on;
    onValueChanged_.Raise(on_);
  }
  void SetIsOnWithoutNotify(bool on) { on_ = on; }
  void Flip() {
    if (interactable) SetIsOn(!on_);
  }
  Event<bool>& OnValueChanged() { return onValueChanged_; }

 private:
  bool on_ = false;
  Event<bool> onValueChanged_;
};

}  // namespace engine
