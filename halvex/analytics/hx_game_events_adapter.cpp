/*
 * Turns the analytics module's callbacks into design, progression and ad events for the
 * game-analytics service. Its handlers are subscribed on creation, run inside Guard and end in
 * Deliver, which decides by consent whether an event is kept, sent or dropped. Names and fields
 * follow two different replacement rules, and empty text is written as "ND". Design and
 * progression events share one reused buffer, so each is finished before the next begins. Ad
 * events are built separately and change kind when the service has no word for them.
 */
#include "halvex/analytics/hx_game_events_adapter.h"

#include <fmt/format.h>

#include "engine/text/number_format.h"
#include "halvex/analytics/hx_analytics.h"
#include "platform/platform.h"

namespace halvex {
namespace {

// Written into `out` (its storage reused): an empty text is "ND", the characters of `from` become "_".
void AssignReplaced(std::string& out, std::string_view text, std::string_view from) {
  // Handled first, so an empty name or field still reaches the service with visible text.
  if (text.empty()) {
    out.assign("ND");
    return;
  }
  out.assign(text);
  for (char& c : out) {
    if (from.find(c) != std::string_view::npos) c = '_';
  }
}

// Event names lose only spaces: colons and dashes stay, so "Items:Equip:gold-sword" passes
// unchanged.
constexpr std::string_view kNameReplaced = " ";
// Fields lose dashes as well, so "gold sword-2" becomes "gold_sword_2".
constexpr std::string_view kFieldReplaced = " -";
// Indexed by a part's position. The three entries match the largest progression event, so a fourth
// part would need a fourth name here.
constexpr std::string_view kProgressionFields[] = {"progression01", "progression02", "progression03"};

}  // namespace

std::string HXGameEventsAdapter::ServiceName(std::string_view name) {
  std::string out;
  AssignReplaced(out, name, kNameReplaced);
  return out;
}

std::string HXGameEventsAdapter::FieldName(std::string_view text) {
  std::string out;
  AssignReplaced(out, text, kFieldReplaced);
  return out;
}

// Both halves must be in the list: Show with RewardedVideo passes, Show with MREC does not.
// Undefined, Dismissed, Impression and AppOpen fall outside as well, and so would a new enumerator
// until it is added here.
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
  // Asked for at each use, so the adapter keeps no pointer to the platform; null means no platform
  // exists.
  return p != nullptr ? &p->gameAnalytics() : nullptr;
}

// Subscribed when created, so every event from the first one on is heard (and kept until consent).
void HXGameEventsAdapter::OnAwake() {
  HXAnalyticsManager* manager = HXAnalyticsManager::Instance();
  if (manager == nullptr) return;
  HXAnalyticsCallbacks& events = manager->Callbacks();
  Listen(events.OnSendDesignEventSimple.Subscribe([this](const std::string& id, float value) {
    Guard("Design Event", [&] {
      platform::ServiceEventBuffer& event = Building();
      // Here the game's number is the event's own value, not a field.
      event.Begin("design", value);
      AssignReplaced(event.name(), id, kNameReplaced);
      Deliver(event.Event());
    });
  }));
  Listen(events.OnSendDesignEventDictio.Subscribe(
      [this](const std::string& id, const HXEventFields& fields, float value) {
        Guard("Design Dico Event", [&] {
          platform::ServiceEventBuffer& event = Building();
          event.Begin("design", value);
          AssignReplaced(event.name(), id, kNameReplaced);
          for (const auto& [name, field] : fields) {
            platform::ServiceEventBuffer::Field& slot = event.AddField();
            // The field's name always follows the stricter rule, whatever the type of its value.
            AssignReplaced(slot.first, name, kFieldReplaced);
            // Text values follow the field rule too; a number written as text keeps its sign.
            const std::string* text = std::get_if<std::string>(&field);
            // The number test comes before the replacement because the rule would turn the minus
            // of "-1.000" into "_". Text that does not parse, the empty one included, takes the
            // rule; numeric text, numbers and booleans go through unchanged.
            if (text != nullptr && !engine::ParseInvariant(*text)) {
              AssignReplaced(platform::ServiceEventBuffer::ClearedText(slot.second), *text, kFieldReplaced);
            } else {
              SetServiceValue(slot.second, field);
            }
          }
          Deliver(event.Event());
        });
      }));
  auto progression = [this](LevelStatus status, std::initializer_list<std::string_view> parts, int score) {
    Guard("Progression Event", [&] {
      platform::ServiceEventBuffer& event = Building();
      // Progression events carry no value; the status is the event's name and the score, if there
      // is one, a field.
      event.Begin("progression", std::nullopt);
      event.name().assign(ToString(status));
      size_t n = 0;
      // Each part takes the field name of its position, so "Bronze" and "drunkard" become
      // progression01 and progression02. They are added as they are, without the replacement rule.
      for (std::string_view part : parts) event.AddField(kProgressionFields[n++], part);
      // NO_SCORE leaves the field out altogether, so the service never sees -1 as a score; 0 is
      // sent.
      if (score != NO_SCORE) event.AddField("score", static_cast<long long>(score));
      Deliver(event.Event());
    });
  };
  ListenToProgression(events, progression);
  Listen(events.OnSendAdEvent.Subscribe(
      [this](AdAction action, AdType type, const std::string& network, const std::string& placement) {
        Guard("Ad Event", [&] {
          // A known pair goes out as an ad event named like "Show:RewardedVideo", with network and
          // placement. Any other pair becomes a design event such as "Ad:Dismissed:AppOpen" with
          // value 0.0, which carries the network only.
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
