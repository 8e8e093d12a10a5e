#include "halvex/analytics/hx_game_events_adapter.h"

#include <fmt/format.h>

#include "engine/loop/engine.h"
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

std::string_view StatusName(LevelStatus status) {
  switch (status) {
    case LevelStatus::Start:
      return "Start";
    case LevelStatus::Complete:
      return "Complete";
    case LevelStatus::Fail:
      return "Fail";
  }
  return "Undefined";
}

platform::ServiceValue ToService(const HXValue& value) {
  return std::visit(
      [](const auto& v) -> platform::ServiceValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          return static_cast<long long>(v);
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

std::string HXGameEventsAdapter::ServiceName(std::string_view name) {
  return Replaced(name, " ");
}

std::string HXGameEventsAdapter::FieldText(std::string_view text) {
  return Replaced(text, " -");
}

platform::AnalyticsService* HXGameEventsAdapter::Service() const {
  platform::Platform* p = platform::Platform::Current();
  return p != nullptr ? &p->gameAnalytics() : nullptr;
}

// Subscribed when created, so every event from the first one on reaches the service.
void HXGameEventsAdapter::OnAwake() {
  HXAnalyticsManager* manager = HXAnalyticsManager::Instance();
  if (manager == nullptr) return;
  HXAnalyticsCallbacks& events = manager->Callbacks();
  auto send = [this](platform::ServiceEvent event) {
    if (platform::AnalyticsService* service = Service()) service->Send(event);
  };
  Listen(events.OnSendDesignEventSimple.Subscribe([send](const std::string& id, float value) {
    send({"", "design", ServiceName(id), value, {}});
  }));
  Listen(events.OnSendDesignEventDictio.Subscribe(
      [send](const std::string& id, const HXEventFields& fields, float value) {
        platform::ServiceEvent event{"", "design", ServiceName(id), value, {}};
        for (const auto& [name, field] : fields) event.fields.emplace_back(FieldText(name), ToService(field));
        send(std::move(event));
      }));
  auto progression = [send](LevelStatus status, std::initializer_list<std::string_view> parts, int score) {
    platform::ServiceEvent event{"", "progression", std::string(StatusName(status)), std::nullopt, {}};
    int n = 1;
    for (std::string_view part : parts)
      event.fields.emplace_back(fmt::format("progression0{}", n++), std::string(part));
    if (score != NO_SCORE) event.fields.emplace_back("score", static_cast<long long>(score));
    send(std::move(event));
  };
  Listen(events.OnSendProgressionEvent01.Subscribe(
      [progression](LevelStatus s, const std::string& a, int score) { progression(s, {a}, score); }));
  Listen(events.OnSendProgressionEvent02.Subscribe(
      [progression](LevelStatus s, const std::string& a, const std::string& b, int score) {
        progression(s, {a, b}, score);
      }));
  Listen(events.OnSendProgressionEvent03.Subscribe([progression](LevelStatus s, const std::string& a,
                                                                 const std::string& b, const std::string& c,
                                                                 int score) {
    progression(s, {a, b, c}, score);
  }));
  Listen(events.OnSendAdEvent.Subscribe(
      [send](AdAction action, AdType type, const std::string& network, const std::string& placement) {
        send({"",
              "ad",
              fmt::format("{}:{}", static_cast<int>(action), static_cast<int>(type)),
              std::nullopt,
              {{"network", network}, {"placement", placement}}});
      }));
}

void HXGameEventsAdapter::InitializeModule() {
  InitializationComplete(Service() != nullptr);
}

}  // namespace halvex
