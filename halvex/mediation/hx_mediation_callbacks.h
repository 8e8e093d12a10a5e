#pragma once
// The mediation's events: those of every module, the rewarded show request, and the impressions that
// attribution and measurement count revenue from.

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
  engine::Event<const std::string&> OnRewardedAdLoaded;
  engine::Event<const std::string&> OnRewardedAdLoadFailed;
  // Every impression of every format: format, placement, figures.
  engine::Event<HXAdType, const std::string&, const HXAdInfo&> OnAdImpression;
};

}  // namespace halvex
