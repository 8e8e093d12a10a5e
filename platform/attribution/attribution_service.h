#pragma once
// What the SDK's attribution adapter calls on an attribution service: token events with callback
// parameters, ad revenue records, and the service's own id of this install.

#include <string>
#include <utility>
#include <vector>

namespace platform {

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  using Parameters = std::vector<std::pair<std::string, std::string>>;
  virtual void TrackEvent(const std::string& eventToken, const Parameters& callbackParameters) = 0;
  virtual void TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                              const Parameters& details) = 0;
  // The service's id of this install; stable across runs of the same device.
  virtual std::string Adid() const = 0;

  // Where the service says this install came from.
  struct Record {
    std::string network, campaign, adgroup, creative, trackerName, trackerToken;
  };
  virtual Record Attribution() const = 0;
};

}  // namespace platform
