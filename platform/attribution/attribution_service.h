#pragma once
// What the SDK's attribution adapter calls on an attribution service: token events with callback
// parameters, ad revenue records, the player's consent to measurement and to sharing with partners, and
// the service's own id of this install.

#include <string>
#include <utility>
#include <vector>

namespace platform {

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  using Parameters = std::vector<std::pair<std::string, std::string>>;
  virtual void TrackEvent(const std::string& eventToken, const Parameters& callbackParameters) = 0;
  // A callback parameter sent with every event from now on, whoever tracks it (a later value for the
  // same name replaces the earlier one; an event's own parameter of that name wins).
  virtual void AddGlobalCallbackParameter(const std::string& name, const std::string& value) = 0;
  virtual void TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                              const Parameters& details) = 0;
  // Whether the player lets the service measure them. While it is false the service records and sends
  // nothing: no tracked event, no revenue record, no sharing options. It is told again at every start.
  virtual void SetMeasurementConsent(bool granted) = 0;
  virtual bool MeasurementConsent() const = 0;
  // The consent options of the player's region: whether the service may share data with its partners,
  // and the consent-mode flags ("eea", "ad_personalization", "ad_user_data": "1" or "0").
  virtual void TrackThirdPartySharing(bool sharingEnabled, const Parameters& consentFlags) = 0;

  // The service's id of this install; stable across runs of the same device.
  virtual std::string Adid() const = 0;

  // Where the service says this install came from.
  struct Record {
    std::string network, campaign, adgroup, creative, trackerName, trackerToken;
  };
  virtual Record Attribution() const = 0;
};

}  // namespace platform
