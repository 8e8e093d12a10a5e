/*
 * Passes a hide to the network only while the ad shows.
 */
#include "halvex/mediation/hx_view_ad.h"

#include "platform/ads/house_ad_network.h"

namespace halvex {

void HXViewAd::Hide() {
  if (IsShowing()) network_.Hide(AdUnitId());
}

}  // namespace halvex
