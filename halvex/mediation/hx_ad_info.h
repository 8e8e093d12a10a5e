#pragma once
// What the mediation knows of one loaded or shown ad: unit, format, the network that filled it, the
// creative, its revenue and the placement it was shown for.

#include <string>

namespace halvex {

struct HXAdInfo {
  std::string AdUnitIdentifier, AdFormat, NetworkName, NetworkPlacement, CreativeIdentifier;
  double Revenue = 0;
  std::string RevenuePrecision = "exact";
  std::string Placement;
};

}  // namespace halvex
