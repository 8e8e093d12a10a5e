#pragma once
// What the attribution service found out about where this install came from.

#include <string>

namespace halvex {

struct HXAttributionInfo {
  std::string network, campaign, adgroup, creative, trackerName, trackerToken;
};

}  // namespace halvex
