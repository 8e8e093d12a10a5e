/*
 * Forwards analytics events to the current HXAnalyticsManager. The event methods all go through
 * OnManager, which looks the manager up anew on each call and runs the send inside HXGuard. With
 * no manager the event is logged as an error and dropped, not queued for later.
 */
#include "halvex/analytics/hx_analytics.h"

#include <exception>
#include <utility>

#include "engine/log/log.h"
#include "halvex/analytics/hx_analytics_manager.h"
#include "halvex/core/hx_guard.h"

namespace halvex {
namespace {

// The senders' lambdas capture their arguments by reference, so the call must finish before the
// sender returns; deferring it would leave dangling references.
template <typename Call>
void OnManager(std::string_view what, Call&& call) {
  HXGuard(HXGuardLog("[HX Analytics] "), {"An exception was raised during ", what}, [&] {
    if (HXAnalyticsManager* manager = HXAnalyticsManager::Instance()) {
      call(*manager);
    } else {
      engine::Log::Error("[HX Analytics] {}: the SDK is not running", what);
    }
  });
}

}  // namespace

// Null while there is no manager, and unlike the senders it logs nothing, so callers must check.
HXAnalyticsCallbacks* HXAnalytics::Callbacks() {
  HXAnalyticsManager* manager = HXAnalyticsManager::Instance();
  return manager != nullptr ? &manager->Callbacks() : nullptr;
}

void HXAnalytics::NewDesignEvent(const std::string& eventId, float eventValue) {
  OnManager("NewDesignEvent", [&](auto& m) { m.SendDesignEventSimple(eventId, eventValue); });
}

// Logs under the same name as the overload without fields.
void HXAnalytics::NewDesignEvent(const std::string& eventId, const HXEventFields& customFields,
                                 float eventValue) {
  OnManager("NewDesignEvent", [&](auto& m) { m.SendDesignEventDictio(eventId, customFields, eventValue); });
}

void HXAnalytics::NewProgressionEvent(LevelStatus status, const std::string& prog01, int score) {
  OnManager("NewProgressionEvent", [&](auto& m) { m.SendProgressionEvent(status, prog01, score); });
}

void HXAnalytics::NewProgressionEvent(LevelStatus status, const std::string& prog01,
                                      const std::string& prog02, int score) {
  OnManager("NewProgressionEvent", [&](auto& m) { m.SendProgressionEvent(status, prog01, prog02, score); });
}

void HXAnalytics::NewProgressionEvent(LevelStatus status, const std::string& prog01,
                                      const std::string& prog02, const std::string& prog03, int score) {
  OnManager("NewProgressionEvent",
            [&](auto& m) { m.SendProgressionEvent(status, prog01, prog02, prog03, score); });
}

void HXAnalytics::NewAdEvent(AdAction adAction, AdType adType, const std::string& adSdkName,
                             const std::string& adPlacement) {
  OnManager("NewAdEvent", [&](auto& m) { m.SendAdEvent(adAction, adType, adSdkName, adPlacement); });
}

// Joins the parts with colons: "a", "b" gives "a:b", and no parts give an empty string. The flag,
// not the emptiness of id, decides on the colon, so empty parts keep their place: "", "b" gives
// ":b".
std::string HXAnalytics::CreateEventId(std::initializer_list<std::string_view> parts) {
  std::string id;
  bool first = true;
  for (std::string_view part : parts) {
    if (!std::exchange(first, false)) id += ':';
    id += part;
  }
  return id;
}

}  // namespace halvex
