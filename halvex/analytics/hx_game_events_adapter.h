#pragma once
// The adapter of the game-analytics service: it hands every event of the analytics module to the
// service with the service's name rules (an empty name is "ND"; spaces, and in field names also "-",
// become "_"). Field values pass unchanged: "-1.000" is an amount with its sign, not a name.

#include <string>
#include <string_view>

#include "halvex/analytics/hx_analytics_abstract.h"

namespace halvex {

class HXGameEventsAdapter : public HXAnalyticsAbstract<HXGameEventsAdapter> {
 public:
  static constexpr std::string_view kTypeName = "HXGameEventsAdapter";
  static constexpr std::string_view kEventName = "GameEvents";
  static constexpr std::string_view kRemoteConfigKey = "HXGameEvents";
  static constexpr std::string_view kSettingsName = "HXGameEventsSettings";
  static constexpr const char* kServiceName = "game_events";

  static std::string ServiceName(std::string_view name);
  static std::string FieldName(std::string_view text);
  // Whether the service's own ad vocabulary knows the action and the type.
  static bool IsServiceAdEvent(AdAction action, AdType type);

 protected:
  void OnAwake() override;
  platform::AnalyticsService* Service() const override;
};

}  // namespace halvex
