#pragma once
// A horizontal slider from min to max. The shell and the driver move it (SetValue); listeners hear
// every change of value, clamped into the range.

#include <algorithm>

#include "engine/event/event.h"
#include "engine/scene/component.h"

namespace engine {

class Slider : public Component {
 public:
  float minValue = 0, maxValue = 1;
  bool interactable = true;

  float value() const { return value_; }
  // Sets the value (clamped) and tells the listeners when it changed.
  void SetValue(float v) {
    const float clamped = std::clamp(v, minValue, maxValue);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged_.Raise(value_);
  }
  // The same without telling anyone, for code that shows a stored value.
  void SetValueWithoutNotify(float v) { value_ = std::clamp(v, minValue, maxValue); }
  Event<float>& OnValueChanged() { return onValueChanged_; }

 private:
  float value_ = 0;
  Event<float> onValueChanged_;
};

}  // namespace engine
