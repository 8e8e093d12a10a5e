#include "halvex/analytics/hx_game_events_adapter.h"

#include <fmt/format.h>

#include "halvex/analytics/hx_analytics.h"
#include "platform/platform.h"

namespace halvex {
namespace {

std::string Replaced(std::string_view text, std::string_view from) {
  if (text.empty()) return "ND";
  std::string out(text);
  for (char& c : out) {
    if (from.find(c) != std::string_view::npos) c = '_';
  }
  return out;
}

}  // namespace

std::string HXGameEventsAdapter::ServiceName(std::string_view name) {
  return Replaced(name, " ");
}

std::string HXGameEventsAdapter::FieldName(std::string_view text) {
  return Replaced(text, " -");
}

bool HXGameEventsAdapter::IsServiceAdEvent(AdAction action, AdType type) {
  const bool knownAction = action == AdAction::Clicked || action == AdAction::Show ||
                           action == AdAction::FailedShow || action == AdAction::RewardReceived ||
                           action == AdAction::Request || action == AdAction::Loaded;
  const bool knownType = type == AdType::Video || type == AdType::RewardedVideo || type == AdType::Playable ||
                         type == AdType::Interstitial || type == AdType::OfferWall || type == AdType::Banner;
  return knownAction && knownType;
}

platform::AnalyticsService* HXGameEventsAdapter::Service() const {
  platform::Platform* p = platform::Platform::Current();
  return p != nullptr ? &p->gameAnalytics() : nullptr;
}

// Subscribed when created, so every event from the first one on is heard (and kept until consent).
void HXGameEventsAdapter::OnAwake() {
  HXAnalyticsManager* manager = HXAnalyticsManager::Instance();
  if (manager == nullptr) return;
  HXAnalyticsCallbacks& events = manager->Callbacks();
  Listen(events.OnSendDesignEventSimple.Subscribe([this](const std::string& id, float value) {
    Guard("Design Event", [&] { Deliver({"", "design", ServiceName(id), value, {}}); });
  }));
  Listen(events.OnSendDesignEventDictio.Subscribe(
      [this](const std::string& id, const HXEventFields& fields, float value) {
        Guard("Design Dico Event", [&] {
          platform::ServiceEvent event{"", "design", ServiceName(id), value, {}};
          for (const auto& [name, field] : fields)
            event.fields.emplace_back(FieldName(name), ToServiceValue(field));
          Deliver(std::move(event));
        });
      }));
  auto progression = [this](LevelStatus status, std::initializer_list<std::string_view> parts, int score) {
    Guard("Progression Event", [&] {
      platform::ServiceEvent event{"", "progression", std::string(ToString(status)), std::nullopt, {}};
      int n = 1;
      for (std::string_view part : parts)
        event.fields.emplace_back(fmt::format("progression0{}", n++), std::string(part));
      if (score != NO_SCORE) event.fields.emplace_back("score", static_cast<long long>(score));
      Deliver(std::move(event));
    });
  };
  ListenToProgression(events, progression);
  Listen(events.OnSendAdEvent.Subscribe(
      [this](AdAction action, AdType type, const std::string& network, const std::string& placement) {
        Guard("Ad Event", [&] {
          if (IsServiceAdEvent(action, type)) {
            Deliver({"",
                     "ad",
                     fmt::format("{}:{}", ToString(action), ToString(type)),
                     std::nullopt,
                     {{"adSdkName", network}, {"adPlacement", placement}}});
          } else {
            // Outside the service's vocabulary the ad event travels as a design event.
            Deliver({"",
                     "design",
                     ServiceName(HXAnalytics::CreateEventId({"Ad", ToString(action), ToString(type)})),
                     0.0,
                     {{"sdkNetwork", network}}});
          }
        });
      }));
}

}  // namespace halvex
