/*
 * Writes sent events to the journal; those dropped while disabled are not kept.
 */
#include "platform/analytics/journal_analytics_service.h"

namespace platform {

void JournalAnalyticsService::Send(const ServiceEvent& event) {
  if (!enabled_) return;
  journal_.Append(event, service_);
}

}  // namespace platform
