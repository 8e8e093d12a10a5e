#pragma once
// The core module's events: those of every module (the core raises its OnInitialized once the whole
// SDK tree has completed) and the removal of ads for a session.

#include "halvex/core/hx_module_callbacks.h"

namespace halvex {

class HXCoreCallbacks : public HXModuleCallbacks {
 public:
  // The remote switch "HXNoAds" removed every ad format for this session.
  engine::Event<> OnAdsRemoved;
};

}  // namespace halvex
