#pragma once
// The measurement part's events: those of every module, the attribution result (the network-specific
// remote configuration listens to it) and deferred deep links.

#include <string>

#include "halvex/core/hx_module_callbacks.h"
#include "halvex/mmp/hx_attribution_info.h"

namespace halvex {

class HXMMPCallbacks : public HXModuleCallbacks {
 public:
  engine::Event<const HXAttributionInfo&> OnAttributionChanged;
  engine::Event<const std::string&> OnDeferredDeepLink;
};

}  // namespace halvex
