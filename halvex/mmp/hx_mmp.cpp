#include "halvex/mmp/hx_mmp.h"

#include <exception>

#include "engine/log/log.h"
#include "halvex/core/hx_guard.h"

namespace halvex {

void HXMMP::TrackSimpleEvent(const std::string& eventToken) {
  HXGuard(HXGuardLog("[HX MMP] "), {"An exception was raised during ", "TrackSimpleEvent"}, [&] {
    if (eventToken.empty()) {
      engine::Log::Debug("[HX MMP] TrackSimpleEvent: no event token is configured; nothing sent");
      return;
    }
    if (OnTrackSimpleEvent.SubscriberCount() == 0) {
      engine::Log::Debug("[HX MMP] TrackSimpleEvent: the attribution service is not running");
      return;
    }
    OnTrackSimpleEvent.Raise(eventToken);
  });
}

HXMMPCallbacks& HXMMP::Callbacks() {
  // One set of events for the process: subscribers hold their own subscriptions, so a run that ends
  // leaves nothing behind in it.
  static HXMMPCallbacks callbacks;
  return callbacks;
}

}  // namespace halvex
