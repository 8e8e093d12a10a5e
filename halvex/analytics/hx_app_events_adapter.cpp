/*
 * Turns the analytics module's callbacks into events for the app-analytics service. On creation it
 * subscribes to the callbacks; each handler runs inside Guard, forms one event and passes it to
 * Deliver, which keeps, sends or drops it according to consent. Design and progression events are
 * assembled in the adapter's single shared buffer, so one must be delivered before the next is
 * begun. Ad events and impressions are built as separate events. Names go through the service's
 * rule, while values stay as given.
 */
#include "halvex/analytics/hx_app_events_adapter.h"

#include <fmt/format.h>

#include <iterator>

#include "halvex/analytics/hx_analytics.h"
#include "platform/platform.h"

namespace halvex {

namespace {

// The service's name rule in place: ":", "-" and spaces become "_".
void ApplyNameRule(std::string& text) {
  // Each character is replaced on its own, so the length stays the same and runs are not merged:
  // "a - b" becomes "a___b".
  for (char& c : text) {
    if (c == ':' || c == '-' || c == ' ') c = '_';
  }
}

void AssignServiceName(std::string& out, std::string_view name) {
  // Replaces whatever the string held, which matters because the buffer's strings are reused from
  // event to event.
  out.assign(name);
  ApplyNameRule(out);
}

}  // namespace

std::string HXAppEventsAdapter::ServiceName(std::string_view name) {
  std::string out;
  AssignServiceName(out, name);
  return out;
}

platform::AnalyticsService* HXAppEventsAdapter::Service() const {
  platform::Platform* p = platform::Platform::Current();
  // Looked up at each call and not cached. Null means there is no platform; the adapter then
  // initializes as refused and drops what it kept.
  return p != nullptr ? &p->appAnalytics() : nullptr;
}

void HXAppEventsAdapter::OnAwake() {
  HXAnalyticsManager* manager = HXAnalyticsManager::Instance();
  if (manager == nullptr) return;
  HXAnalyticsCallbacks& events = manager->Callbacks();
  Listen(events.OnSendDesignEventSimple.Subscribe([this](const std::string& id, float value) {
    Guard("Design Event", [&] {
      platform::ServiceEventBuffer& event = Building();
      // An event is begun without a value of its own; the number given by the game travels as the
      // field "value" instead.
      event.Begin("event", std::nullopt);
      event.name().assign("DesignEvent:");
      event.name() += id;
      // Applied after the id is appended, so the prefix's colon is converted too: "DesignEvent:"
      // and "Level Up" give "DesignEvent_Level_Up".
      ApplyNameRule(event.name());
      event.AddField("value", static_cast<double>(value));
      // Before consent, Deliver stores a copy, so the shared buffer is free for the next event as
      // soon as this returns.
      Deliver(event.Event());
    });
  }));
  Listen(events.OnSendDesignEventDictio.Subscribe(
      [this](const std::string& id, const HXEventFields& fields, float /*value*/) {
        Guard("Design Dico Event", [&] {
          platform::ServiceEventBuffer& event = Building();
          event.Begin("event", std::nullopt);
          AssignServiceName(event.name(), id);
          for (const auto& [name, field] : fields) {
            platform::ServiceEventBuffer::Field& slot = event.AddField();
            // The rule applies to the field's name only; a text value such as "gold sword-2" goes
            // out as it came.
            AssignServiceName(slot.first, name);
            SetServiceValue(slot.second, field);
          }
          Deliver(event.Event());
        });
      }));
  // One handler serves one, two or three parts. The parts are views into the caller's strings and
  // are valid only during the call, so their text is copied into the event here.
  auto progression = [this](LevelStatus status, std::initializer_list<std::string_view> parts, int score) {
    Guard("Progression Event", [&] {
      platform::ServiceEventBuffer& event = Building();
      event.Begin("event", std::nullopt);
      event.name().assign(ToString(status));
      platform::ServiceEventBuffer::Field& field = event.AddField();
      field.first.assign("level_name");
      // The slot's text must start empty, because the loop below uses emptiness to tell whether a
      // separator is due.
      std::string& level = platform::ServiceEventBuffer::ClearedText(field.second);
      for (std::string_view part : parts) {
        if (!level.empty()) level += ';';
        level += part;
      }
      // Score 0 is a real score and is written. "Bronze", "drunkard" and 42 give
      // "Bronze;drunkard;42"; with NO_SCORE the text ends after "drunkard".
      if (score != NO_SCORE) fmt::format_to(std::back_inserter(level), ";{}", score);
      Deliver(event.Event());
    });
  };
  ListenToProgression(events, progression);
  Listen(events.OnSendAdImpression.Subscribe([this](const HXAdImpression& impression) {
    SendAdImpression(impression.adPlatform, impression.adSource, impression.adUnitName, impression.adFormat,
                     impression.revenue);
  }));
  Listen(events.OnSendAdEvent.Subscribe(
      [this](AdAction action, AdType type, const std::string& network, const std::string& /*placement*/) {
        // The event is identified by action and type alone, for example "Ad_Dismissed_AppOpen";
        // the network goes along as a field and the placement is not forwarded.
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
  // This method is public and can be called without the callback, so it carries its own guard. The
  // revenue must already be in US dollars: the currency is fixed and nothing is converted.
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
