#pragma once
// The events of one SDK module. `Initialization` tells sub-modules that their parent has begun, so they
// start theirs; `OnInitialized(success)` reports that the module and its whole sub-tree are done.
// Events are not replayed: a subscriber that arrives late is not called back.

#include "engine/event/event.h"

namespace halvex {

class HXModuleCallbacks {
 public:
  virtual ~HXModuleCallbacks() = default;

  engine::Event<> OnStart;
  engine::Event<> Initialization;
  engine::Event<bool> OnInitialized;

  virtual void Clear() {
    OnStart.Clear();
    Initialization.Clear();
    OnInitialized.Clear();
  }
};

}  // namespace halvex
