#pragma once
// The game's door to ad mediation: whether a rewarded video is ready and showing one. Nothing that goes
// wrong inside reaches the caller; a show that cannot happen answers false at once.

#include <functional>
#include <string>

#include "halvex/mediation/hx_mediation_callbacks.h"

namespace halvex {

class HXMediation {
 public:
  static HXMediationCallbacks* Callbacks();
  static bool IsRewardedReady();
  static void ShowRewarded(std::function<void(bool)> rewardedCallback,
                           const std::string& placementName = "default");
};

}  // namespace halvex
