#pragma once
// The events of the attribution (MMP) module: the install's attribution became known or changed, and a
// deferred deep link arrived.

#include <string>

#include "engine/event/event.h"
#include "halvex/core/hx_module_callbacks.h"
#include "halvex/mmp/hx_attribution_info.h"

namespace halvex {

class HXMMPCallbacks : public HXModuleCallbacks {
 public:
  engine::Event<const HXAttributionInfo&> OnAttributionChanged;
  engine::Event<const std::string&> OnDeferredDeepLink;

  void Clear() override {
    HXModuleCallbacks::Clear();
    OnAttributionChanged.Clear();
    OnDeferredDeepLink.Clear();
  }
};

}  // namespace halvex
