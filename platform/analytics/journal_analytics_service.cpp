#include "platform/analytics/journal_analytics_service.h"

namespace platform {

void JournalAnalyticsService::Send(const ServiceEvent& event) {
  if (!enabled_) return;
  ServiceEvent stamped = event;
  stamped.service = service_;
  journal_.Append(stamped);
}

}  // namespace platform
