#include "platform/attribution/journal_attribution_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "engine/log/log.h"

namespace platform {

void JournalAttributionService::TrackEvent(const std::string& eventToken,
                                           const Parameters& callbackParameters) {
  if (!measurementConsent_) return;
  ServiceEvent event{"attribution", "event", eventToken, std::nullopt, {}};
  for (const auto& [name, value] : callbackParameters) event.fields.emplace_back(name, value);
  // An event's own parameter of the same name wins over the global one.
  for (const auto& global : globalParameters_) {
    const bool own =
        std::any_of(callbackParameters.begin(), callbackParameters.end(),
                    [&global](const auto& parameter) { return parameter.first == global.first; });
    if (!own) event.fields.emplace_back(global.first, global.second);
  }
  journal_.Append(event);
}

void JournalAttributionService::AddGlobalCallbackParameter(const std::string& name,
                                                           const std::string& value) {
  for (auto& parameter : globalParameters_) {
    if (parameter.first == name) {
      parameter.second = value;
      return;
    }
  }
  globalParameters_.emplace_back(name, value);
}

void JournalAttributionService::TrackAdRevenue(const std::string& source, double revenue,
                                               const std::string& currency, const Parameters& details) {
  if (!measurementConsent_) return;
  ServiceEvent event{"attribution", "revenue", source, revenue, {{"currency", currency}}};
  for (const auto& [name, value] : details) event.fields.emplace_back(name, value);
  journal_.Append(event);
}

// A player who refused measurement leaves no line at all, the refusal included: the journal is what
// leaves the device. The refusal holds for this run; the adapter tells it again at every start.
void JournalAttributionService::SetMeasurementConsent(bool granted) {
  measurementConsent_ = granted;
  engine::Log::Info("[Attribution] Measurement consent : {}",
                    granted ? "granted" : "refused, nothing is tracked");
}

void JournalAttributionService::TrackThirdPartySharing(bool sharingEnabled, const Parameters& consentFlags) {
  if (!measurementConsent_) return;
  ServiceEvent event{
      "attribution", "third_party_sharing", sharingEnabled ? "enabled" : "disabled", std::nullopt, {}};
  for (const auto& [name, value] : consentFlags) event.fields.emplace_back(name, value);
  journal_.Append(event);
}

std::string JournalAttributionService::Adid() const {
  // Not the device id itself: the id the service hands out is its own.
  return fmt::format("{:016x}", std::hash<std::string>{}("attribution:" + deviceId_));
}

}  // namespace platform
