#pragma once
// The core module's events: those of every module; the core raises its OnInitialized once the whole
// SDK tree has completed.

#include "halvex/core/hx_module_callbacks.h"

namespace halvex {

class HXCoreCallbacks : public HXModuleCallbacks {};

}  // namespace halvex
