#include "halvex/mmp/hx_mmp.h"

#include <exception>

#include "engine/log/log.h"

namespace halvex {

void HXMMP::TrackSimpleEvent(const std::string& eventToken) {
  try {
    if (eventToken.empty()) {
      engine::Log::Debug("[HX MMP] TrackSimpleEvent: no event token is configured; nothing sent");
      return;
    }
    if (OnTrackSimpleEvent.SubscriberCount() == 0) {
      engine::Log::Debug("[HX MMP] TrackSimpleEvent: the attribution service is not running");
      return;
    }
    OnTrackSimpleEvent.Raise(eventToken);
  } catch (const std::exception& e) {
    engine::Log::Critical("[HX MMP] An exception was raised during TrackSimpleEvent :{}", e.what());
  } catch (...) {
    engine::Log::Critical(
        "[HX MMP] An exception was raised during TrackSimpleEvent :(not a standard exception)");
  }
}

HXMMPCallbacks& HXMMP::Callbacks() {
  // One set of events for the process: subscribers hold their own subscriptions, so a run that ends
  // leaves nothing behind in it.
  static HXMMPCallbacks callbacks;
  return callbacks;
}

}  // namespace halvex
