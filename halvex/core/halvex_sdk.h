#pragma once
// The game's door to the SDK core: its events, whether the whole SDK has started, the session figures
// and the connectivity probe's last answer. Nothing that goes wrong inside reaches the caller.

#include "halvex/core/hx_core_callbacks.h"

namespace halvex {

struct HalvexSDK {
  static HXCoreCallbacks* Callbacks();
  static bool IsInitialized();
  static bool IsFirstConnection();
  static bool IsConnectedToInternet();
  static int DaysSinceFirstCo();
  static int DaysSinceLastCo();
  static int CurrentSessionNumber();
  // Whether ads are removed for this session (the remote "HXNoAds").
  static bool IsNoAd();
};

}  // namespace halvex
