#pragma once
// What the SDK's analytics adapters call on an analytics service: send an event, and switch the
// service's data collection on or off (the player's consent). The game ships local stand-ins only.

#include "platform/events/service_event.h"

namespace platform {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  virtual void Send(const ServiceEvent& event) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual bool CollectionEnabled() const = 0;
};

}  // namespace platform
