#include "halvex/analytics/hx_app_events_adapter.h"

#include <fmt/format.h>

#include "halvex/analytics/hx_analytics.h"
#include "platform/platform.h"

namespace halvex {

std::string HXAppEventsAdapter::ServiceName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == ':' || c == '-' || c == ' ') c = '_';
  }
  return out;
}

platform::AnalyticsService* HXAppEventsAdapter::Service() const {
  platform::Platform* p = platform::Platform::Current();
  return p != nullptr ? &p->appAnalytics() : nullptr;
}

void HXAppEventsAdapter::OnAwake() {
  HXAnalyticsManager* manager = HXAnalyticsManager::Instance();
  if (manager == nullptr) return;
  HXAnalyticsCallbacks& events = manager->Callbacks();
  Listen(events.OnSendDesignEventSimple.Subscribe([this](const std::string& id, float value) {
    Guard("Design Event", [&] {
      Deliver({"",
               "event",
               ServiceName("DesignEvent:" + id),
               std::nullopt,
               {{"value", static_cast<double>(value)}}});
    });
  }));
  Listen(events.OnSendDesignEventDictio.Subscribe(
      [this](const std::string& id, const HXEventFields& fields, float /*value*/) {
        Guard("Design Dico Event", [&] {
          platform::ServiceEvent event{"", "event", ServiceName(id), std::nullopt, {}};
          for (const auto& [name, field] : fields)
            event.fields.emplace_back(ServiceName(name), ToServiceValue(field));
          Deliver(std::move(event));
        });
      }));
  auto progression = [this](LevelStatus status, std::initializer_list<std::string_view> parts, int score) {
    Guard("Progression Event", [&] {
      std::string level;
      for (std::string_view part : parts) {
        if (!level.empty()) level += ';';
        level += part;
      }
      if (score != NO_SCORE) level += fmt::format(";{}", score);
      Deliver({"", "event", std::string(ToString(status)), std::nullopt, {{"level_name", level}}});
    });
  };
  ListenToProgression(events, progression);
  Listen(events.OnSendAdEvent.Subscribe(
      [this](AdAction action, AdType type, const std::string& network, const std::string& /*placement*/) {
        Guard("Ad Event", [&] {
          Deliver({"",
                   "event",
                   ServiceName(HXAnalytics::CreateEventId({"Ad", ToString(action), ToString(type)})),
                   std::nullopt,
                   {{"sdkNetwork", network}}});
        });
      }));
}

void HXAppEventsAdapter::SendAdImpression(const std::string& adPlatform, const std::string& adSource,
                                          const std::string& adUnitName, const std::string& adFormat,
                                          double revenue) {
  Guard("Ad Impression", [&] {
    Deliver({"",
             "ad_impression",
             "ad_impression",
             std::nullopt,
             {{"ad_platform", adPlatform},
              {"ad_source", adSource},
              {"ad_unit_name", adUnitName},
              {"ad_format", adFormat},
              {"value", revenue},
              {"currency", std::string("USD")}}});
    Log(fmt::format("Ad Impression event sent : {} {} {} {} {} USD", adPlatform, adSource, adUnitName,
                    adFormat, revenue));
  });
}

}  // namespace halvex
