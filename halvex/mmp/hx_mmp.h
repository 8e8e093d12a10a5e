#pragma once
// The game's door to the attribution service: simple events by the service's event token. The
// attribution module forwards what is raised here while it runs; until it does, an event is only
// logged. Nothing that goes wrong inside reaches the caller.

#include <string>

#include "engine/event/event.h"

namespace halvex {

class HXMMP {
 public:
  // Heard by the attribution adapter, which sends the event to the service.
  static inline engine::Event<const std::string&> OnTrackSimpleEvent;

  // An empty token (not configured in the attribution settings) sends nothing.
  static void TrackSimpleEvent(const std::string& eventToken);
};

}  // namespace halvex
