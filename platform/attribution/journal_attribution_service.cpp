#include "platform/attribution/journal_attribution_service.h"

#include <fmt/format.h>

#include <functional>

namespace platform {

void JournalAttributionService::TrackEvent(const std::string& eventToken,
                                           const Parameters& callbackParameters) {
  ServiceEvent event{"attribution", "event", eventToken, std::nullopt, {}};
  for (const auto& [name, value] : callbackParameters) event.fields.emplace_back(name, value);
  journal_.Append(event);
}

void JournalAttributionService::TrackAdRevenue(const std::string& source, double revenue,
                                               const std::string& currency, const Parameters& details) {
  ServiceEvent event{"attribution", "revenue", source, revenue, {{"currency", currency}}};
  for (const auto& [name, value] : details) event.fields.emplace_back(name, value);
  journal_.Append(event);
}

std::string JournalAttributionService::Adid() const {
  // Not the device id itself: the id the service hands out is its own.
  return fmt::format("{:016x}", std::hash<std::string>{}("attribution:" + deviceId_));
}

}  // namespace platform
