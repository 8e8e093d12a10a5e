#include "engine/ui/button.h"

#include "engine/scene/node.h"

namespace engine {

bool Button::Usable() const {
  return interactable && node().activeInHierarchy() && !node().destroyed();
}

void Button::Press() {
  if (!Usable()) return;
  pressed_ = true;
  onPress_.Raise();
}

void Button::Release(bool over) {
  if (!pressed_) return;
  pressed_ = false;
  // The release always reaches a held button (a parry must end even if the button was just disabled);
  // the click only when the button is still usable and the pointer is still on it.
  onRelease_.Raise();
  if (over && Usable()) onClick_.Raise();
}

}  // namespace engine
