#pragma once
// The adapter of the app-analytics service: every event of the analytics module with that service's
// name rules (":", "-" and spaces become "_"; a design event without fields is "DesignEvent_" + id).
// Field values pass unchanged. It also sends the ad impressions that carry revenue.

#include <string>
#include <string_view>

#include "halvex/analytics/hx_analytics_abstract.h"

namespace halvex {

class HXAppEventsAdapter : public HXAnalyticsAbstract<HXAppEventsAdapter> {
 public:
  static constexpr std::string_view kTypeName = "HXAppEventsAdapter";
  static constexpr std::string_view kEventName = "AppEvents";
  static constexpr std::string_view kRemoteConfigKey = "HXAppEvents";
  static constexpr std::string_view kSettingsName = "HXAppEventsSettings";
  static constexpr const char* kServiceName = "app_events";

  static std::string ServiceName(std::string_view name);

  // An ad impression with its revenue in US dollars, from the mediation service's revenue report.
  void SendAdImpression(const std::string& adPlatform, const std::string& adSource,
                        const std::string& adUnitName, const std::string& adFormat, double revenue);

 protected:
  void OnAwake() override;
  platform::AnalyticsService* Service() const override;
};

}  // namespace halvex
