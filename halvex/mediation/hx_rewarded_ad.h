#pragma once
// A rewarded video's ad object: it hears the network's reward and answers the caller of the show true
// only when the reward came before the close.

#include "halvex/mediation/hx_mediation_ad.h"

namespace halvex {

class HXRewardedAd : public HXMediationAd {
 public:
  HXRewardedAd(HXAdUnit unit, platform::HouseAdNetwork& network, HXMediationCallbacks* callbacks);
  bool hasBeenRewarded() const { return hasBeenRewarded_; }

 protected:
  bool ClosedAnswer() const override { return hasBeenRewarded_; }
  void Shown() override { hasBeenRewarded_ = false; }

 private:
  bool hasBeenRewarded_ = false;
};

}  // namespace halvex
