#pragma once
// The mediation's events: those of every module, the show requests, and each step of every format's
// ads (loaded, displayed, clicked, impression, dismissed, failed to load or display, the reward). The
// impressions are what attribution and measurement count revenue from.

#include <functional>
#include <string>

#include "halvex/core/hx_module_callbacks.h"
#include "halvex/mediation/hx_ad_info.h"
#include "halvex/mediation/hx_ad_unit.h"

namespace halvex {

class HXMediationCallbacks : public HXModuleCallbacks {
 public:
  // The game asked for a rewarded video (placement name).
  engine::Event<const std::string&> ShowRV;
  // The game asked to show an ad of any format: format, placement.
  engine::Event<HXAdType, const std::string&> OnShowRequested;
  // Format and what was loaded (no placement yet).
  engine::Event<HXAdType, const HXAdInfo&> OnAdLoaded;
  // Format, unit, error.
  engine::Event<HXAdType, const std::string&, const std::string&> OnAdLoadFailed;
  // Format, placement, the ad.
  engine::Event<HXAdType, const std::string&, const HXAdInfo&> OnAdDisplayed;
  engine::Event<HXAdType, const std::string&, const HXAdInfo&> OnAdClicked;
  engine::Event<HXAdType, const std::string&, const HXAdInfo&> OnAdImpression;
  engine::Event<HXAdType, const std::string&, const HXAdInfo&> OnAdDismissed;
  // Format, placement, error.
  engine::Event<HXAdType, const std::string&, const std::string&> OnAdDisplayFailed;
  // A rewarded video was watched to its end: placement, the ad.
  engine::Event<const std::string&, const HXAdInfo&> OnRewardReceived;
};

}  // namespace halvex
