#pragma once
// The game's door to analytics: design, progression and ad events, each handed to the analytics module
// (created on demand). Nothing that goes wrong inside reaches the caller.

#include <initializer_list>
#include <string>
#include <string_view>

#include "halvex/analytics/hx_analytics_callbacks.h"

namespace halvex {

class HXAnalytics {
 public:
  static HXAnalyticsCallbacks* Callbacks();

  static void NewDesignEvent(const std::string& eventId, float eventValue = 0);
  static void NewDesignEvent(const std::string& eventId, const HXEventFields& customFields,
                             float eventValue = 0);
  static void NewProgressionEvent(LevelStatus status, const std::string& prog01, int score = NO_SCORE);
  static void NewProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                  int score = NO_SCORE);
  static void NewProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                  const std::string& prog03, int score = NO_SCORE);
  static void NewAdEvent(AdAction adAction, AdType adType, const std::string& adSdkName,
                         const std::string& adPlacement);
  // An ad impression with revenue: added to the lifetime value and sent to the services that take it.
  static void NewAdImpression(const HXAdImpression& impression);
  // The texts joined with ':' ("Ad", "Show", "RewardedVideo" give "Ad:Show:RewardedVideo").
  static std::string CreateEventId(std::initializer_list<std::string_view> parts);
};

}  // namespace halvex
