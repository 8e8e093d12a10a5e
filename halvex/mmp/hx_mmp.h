#pragma once
// The game's door to the attribution service: simple events by the service's event token, and the
// attribution module's events. The attribution module forwards what is raised here while it runs; until
// it does, an event is only logged. The attribution adapters raise OnAttributionChanged when the service
// reports the install's acquisition network; the network-specific remote configuration listens to it.
// Nothing that goes wrong inside reaches the caller.

#include <string>

#include "engine/event/event.h"
#include "halvex/mmp/hx_mmp_callbacks.h"

namespace halvex {

class HXMMP {
 public:
  // Heard by the attribution adapter, which sends the event to the service.
  static inline engine::Event<const std::string&> OnTrackSimpleEvent;

  // An empty token (not configured in the attribution settings) sends nothing.
  static void TrackSimpleEvent(const std::string& eventToken);

  static HXMMPCallbacks& Callbacks();
};

}  // namespace halvex
