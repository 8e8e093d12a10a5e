#pragma once
// What the mediation knows of one loaded or shown ad: unit, format, the network that filled it, the
// creative, its revenue, the placement it was shown for, and whether the fill was personalised (it is
// not without the player's consent).

#include <string>

namespace halvex {

// The mediation service's name, as revenue reports give it.
inline constexpr const char* kMediationServiceName = "house_mediation";

struct HXAdInfo {
  std::string AdUnitIdentifier, AdFormat, NetworkName, NetworkPlacement, CreativeIdentifier;
  double Revenue = 0;
  std::string RevenuePrecision = "exact";
  std::string Placement;
  bool Personalised = true;
};

}  // namespace halvex
