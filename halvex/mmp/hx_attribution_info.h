#pragma once
// What the attribution service knows of how this install was acquired: the network, campaign, ad
// group, creative and tracker. Every member is the service's text; an unknown one is empty.

#include <string>

namespace halvex {

struct HXAttributionInfo {
  std::string network, campaign, adgroup, creative, trackerName, trackerToken;
};

}  // namespace halvex
