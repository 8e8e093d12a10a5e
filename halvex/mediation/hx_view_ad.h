#pragma once
// A banner's or medium rectangle's object: an ad drawn beside the game that stays on screen until the
// game hides it; hiding counts as its close.

#include "halvex/mediation/hx_mediation_ad.h"

namespace halvex {

class HXViewAd : public HXMediationAd {
 public:
  HXViewAd(HXAdUnit unit, platform::HouseAdNetwork& network, HXMediationCallbacks* callbacks)
      : HXMediationAd(std::move(unit), network, callbacks) {}
  void Hide() override;

 protected:
  bool ClosedAnswer() const override { return true; }
};

}  // namespace halvex
