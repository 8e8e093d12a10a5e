/*
 * Turns a reward reported by the network into an analytics event, a flag and a callback; the flag
 * is the answer ClosedAnswer gives, and Shown clears it for the next show.
 */
#include "halvex/mediation/hx_rewarded_ad.h"

#include "engine/log/log.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/mediation/hx_mediation_callbacks.h"
#include "platform/ads/house_ad_network.h"

namespace halvex {

HXRewardedAd::HXRewardedAd(HXAdUnit unit, platform::HouseAdNetwork& network, HXMediationCallbacks* callbacks)
    : HXMediationAd(std::move(unit), network, callbacks) {
  subscriptions_.push_back(network_.OnRewarded.Subscribe([this](const std::string& id) {
    // A reward for another unit's id, or one that comes while this ad is not showing, must not
    // count.
    if (id != AdUnitId() || !_isShowing) return;
    engine::Log::Info("[HX Mediation] Reward Received for {} - {}", showingAdInfo_.Placement, AdUnitId());
    HXAnalytics::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, showingAdInfo_.NetworkName,
                            showingAdInfo_.Placement);
    hasBeenRewarded_ = true;
    if (callbacks_ != nullptr) callbacks_->OnRewardReceived.Raise(showingAdInfo_.Placement, showingAdInfo_);
  }));
}

}  // namespace halvex
