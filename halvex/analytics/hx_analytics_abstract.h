#pragma once
// What every analytics service's adapter shares: it hears the analytics module's events from its
// creation, keeps those raised before the player's consent is decided (up to a bound) and, when it
// starts, switches its service on or off by the analytics consent: the kept events are then delivered
// or dropped. A failure inside one adapter stays in that adapter.

#include <fmt/format.h>

#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "halvex/analytics/hx_analytics_adapter.h"
#include "halvex/analytics/hx_analytics_manager.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/consent/hx_user_consent.h"
#include "halvex/core/hx_guard.h"
#include "halvex/core/hx_module_abstract.h"
#include "platform/analytics/analytics_service.h"
#include "platform/events/service_event_buffer.h"

namespace halvex {

// A field value as the services take it, set in place; texts are handed over as they are.
inline void SetServiceValue(platform::ServiceValue& slot, const HXValue& value) {
  std::visit(
      [&slot](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          slot = static_cast<long long>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          platform::ServiceEventBuffer::SetValue(slot, v);
        } else {
          slot = v;
        }
      },
      value);
}

template <typename TModule>
class HXAnalyticsAbstract : public HXModuleAbstract<TModule>, public HXAnalyticsAdapter {
 public:
  // Enough for every event of a first start's title screen; the oldest go first beyond it.
  static constexpr size_t kMaxPending = 512;

  HXModule* Parent() override { return HXAnalyticsManager::Instance(); }

  bool IsCollecting() const { return decided_ && enabled_; }
  size_t PendingCount() const { return pending_.size(); }

  void EndWithoutStarting() override {
    Decide(false);
    if (this->GetInitializationStatus() != InitializationStatus::COMPLETED)
      this->InitializationComplete(true);
  }

 protected:
  virtual platform::AnalyticsService* Service() const = 0;

  // Runs one event handler; whatever it throws is logged here and reaches no other adapter.
  // The three progression events (one, two or three parts) reach one handler of (status, parts, score).
  template <typename Handler>
  void ListenToProgression(HXAnalyticsCallbacks& events, Handler handler) {
    this->Listen(events.OnSendProgressionEvent01.Subscribe(
        [handler](LevelStatus s, const std::string& a, int score) { handler(s, {a}, score); }));
    this->Listen(events.OnSendProgressionEvent02.Subscribe(
        [handler](LevelStatus s, const std::string& a, const std::string& b, int score) {
          handler(s, {a, b}, score);
        }));
    this->Listen(events.OnSendProgressionEvent03.Subscribe([handler](LevelStatus s, const std::string& a,
                                                                     const std::string& b,
                                                                     const std::string& c, int score) {
      handler(s, {a, b, c}, score);
    }));
  }

  template <typename Handler>
  void Guard(std::string_view what, Handler&& handler) {
    HXGuard(HXGuardLog(*this), {"An exception was raised while sending ", what, "\n"},
            std::forward<Handler>(handler));
  }

  // Events are built here, one after the other, in the same storage (see ServiceEventBuffer).
  platform::ServiceEventBuffer& Building() { return building_; }

  void Deliver(const platform::ServiceEvent& event) {
    if (!decided_) {
      if (pending_.size() >= kMaxPending) {
        pending_.pop_front();
        if (!overflowWarned_) {
          overflowWarned_ = true;
          this->LogWarning(
              fmt::format("More than {} events before consent: the oldest are dropped", kMaxPending));
        }
      }
      pending_.push_back(event);
      return;
    }
    if (!enabled_) return;
    if (platform::AnalyticsService* service = Service()) service->Send(event);
  }

  void InitializeModule() override {
    platform::AnalyticsService* service = Service();
    if (service == nullptr) {
      Decide(false);
      this->InitializationComplete(false);
      return;
    }
    const bool accepted = HXUserConsent::GdprStatus().AnalyticsAccepted;
    service->SetCollectionEnabled(accepted);
    this->Log(fmt::format("Analytics consent : {}", accepted ? "True" : "False"));
    Decide(accepted);
    // A later answer (the consent shown again from the options) takes effect at once: a player who
    // withdraws is not counted until the next start.
    if (HXGDPRManager* gdpr = HXGDPRManager::Existing()) {
      this->Listen(gdpr->Callbacks().OnConsentUpdated.Subscribe([this](const HXGDPRStatus& status) {
        if (status.AnalyticsAccepted == enabled_) return;
        enabled_ = status.AnalyticsAccepted;
        if (platform::AnalyticsService* current = Service()) current->SetCollectionEnabled(enabled_);
        this->Log(fmt::format("Analytics consent changed to : {}", enabled_ ? "True" : "False"));
      }));
    }
    this->InitializationComplete(true);
  }

  // Switched off: nothing it kept will ever go out.
  void ClearInitialization() override { Decide(false); }

 private:
  void Decide(bool enabled) {
    decided_ = true;
    enabled_ = enabled;
    std::deque<platform::ServiceEvent> pending = std::exchange(pending_, {});
    if (!enabled) {
      if (!pending.empty())
        this->Log(fmt::format("{} events kept before consent are dropped", pending.size()));
      return;
    }
    platform::AnalyticsService* service = Service();
    for (const platform::ServiceEvent& event : pending) {
      Guard("a kept event", [&] { service->Send(event); });
    }
  }

  platform::ServiceEventBuffer building_;
  std::deque<platform::ServiceEvent> pending_;
  bool decided_ = false;
  bool enabled_ = false;
  bool overflowWarned_ = false;
};

}  // namespace halvex
