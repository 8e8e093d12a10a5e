#pragma once
// The events of the tracking-authorization manager: Show asks its adapter to ask again.

#include "engine/event/event.h"
#include "halvex/core/hx_module_callbacks.h"

namespace halvex {

class HXATTCallbacks : public HXModuleCallbacks {
 public:
  engine::Event<> Show;

  void Clear() override {
    HXModuleCallbacks::Clear();
    Show.Clear();
  }
};

}  // namespace halvex
