#pragma once
// A local analytics service: every event it accepts becomes a line of the event journal under the
// service's name; with collection switched off it drops what it is sent, as the real services do.

#include <string>

#include "platform/analytics/analytics_service.h"
#include "platform/events/event_journal.h"

namespace platform {

class JournalAnalyticsService : public AnalyticsService {
 public:
  JournalAnalyticsService(std::string service, EventJournal& journal)
      : service_(std::move(service)), journal_(journal) {}

  void Send(const ServiceEvent& event) override;
  void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
  bool CollectionEnabled() const override { return enabled_; }

 private:
  std::string service_;
  EventJournal& journal_;
  bool enabled_ = true;
};

}  // namespace platform
