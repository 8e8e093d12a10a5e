#pragma once
// An interstitial's (or app-open ad's) object: a full-screen ad the player closes. The caller of the
// show hears true once it was displayed and closed, false when it could not be displayed.

#include "halvex/mediation/hx_mediation_ad.h"

namespace halvex {

class HXInterstitialAd : public HXMediationAd {
 public:
  HXInterstitialAd(HXAdUnit unit, platform::HouseAdNetwork& network, HXMediationCallbacks* callbacks)
      : HXMediationAd(std::move(unit), network, callbacks) {}

 protected:
  bool ClosedAnswer() const override { return true; }
};

}  // namespace halvex
