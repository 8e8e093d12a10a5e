#pragma once
// A local attribution service: token events, revenue records and the partner-sharing options become lines
// of the event journal, and the install's id is derived from the device's own id so it stays the same
// across runs. Without measurement consent nothing reaches the journal.

#include <string>

#include "platform/attribution/attribution_service.h"
#include "platform/events/event_journal.h"

namespace platform {

class JournalAttributionService : public AttributionService {
 public:
  JournalAttributionService(EventJournal& journal, std::string deviceId)
      : journal_(journal), deviceId_(std::move(deviceId)) {}

  void TrackEvent(const std::string& eventToken, const Parameters& callbackParameters) override;
  void AddGlobalCallbackParameter(const std::string& name, const std::string& value) override;
  void TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                      const Parameters& details) override;
  void SetMeasurementConsent(bool granted) override;
  bool MeasurementConsent() const override { return measurementConsent_; }
  void TrackThirdPartySharing(bool sharingEnabled, const Parameters& consentFlags) override;
  std::string Adid() const override;
  // A local install has no campaign: it is organic.
  Record Attribution() const override { return {"Organic", "", "", "", "Organic", ""}; }

 private:
  EventJournal& journal_;
  std::string deviceId_;
  bool measurementConsent_ = true;
  Parameters globalParameters_;
};

}  // namespace platform
