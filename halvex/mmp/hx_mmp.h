#pragma once
// The door to the attribution module's events. The attribution adapters raise OnAttributionChanged
// here when the service reports the install's acquisition network; the network-specific remote
// configuration listens to it.

#include "halvex/mmp/hx_mmp_callbacks.h"

namespace halvex {

class HXMMP {
 public:
  static HXMMPCallbacks& Callbacks();
};

}  // namespace halvex
