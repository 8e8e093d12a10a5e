/*
 * Raises each game report on the module's callbacks, where the service adapters have subscribed,
 * and starts the module once the consent flow completes. Every Send method here does the same
 * thing: it wraps a single Raise in Guarded, so an exception that escapes a receiver ends in this
 * module's log and the caller carries on. No event is stored or filtered here; keeping events
 * until consent and dropping them is up to each adapter. When the module is switched off, it ends
 * its adapters itself, because they wait on a start that will not come.
 */
#include "halvex/analytics/hx_analytics_manager.h"

#include <fmt/format.h>

#include <exception>

#include "halvex/analytics/hx_analytics_adapter.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_guard.h"

namespace halvex {

void HXAnalyticsManager::InitializeCallbacks() {
  // With no consent manager nothing is subscribed, so this method arranges no start of the module.
  if (HXUserConsentManager* consent = HXUserConsentManager::Instance()) {
    Listen(consent->OnComplete.Subscribe([this] { Initialize(); }));
  }
}

// Switched off: the services' adapters never start, so they end here and what they kept is dropped,
// and the SDK's start does not wait on them.
void HXAnalyticsManager::ClearInitialization() {
  // During teardown the child adapters are left alone.
  if (destroyed()) return;
  for (HXModule* child : SubModules()) {
    // The adapter interface is not derived from HXModule, so this casts across the child's bases;
    // a child that is no adapter gives null and is skipped.
    if (auto* adapter = dynamic_cast<HXAnalyticsAdapter*>(child)) adapter->EndWithoutStarting();
  }
}

void HXAnalyticsManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("initialized", IsInitialized());
}

// The raise runs synchronously inside the guard, which is why the callers' lambdas may capture
// their arguments by reference.
template <typename Raise>
void HXAnalyticsManager::Guarded(std::string_view lead, Raise&& raise) {
  HXGuard(HXGuardLog(*this), {lead, {}, "\n"}, std::forward<Raise>(raise));
}

void HXAnalyticsManager::SendDesignEventSimple(const std::string& eventId, float value) {
  Guarded("An exception was raised while sending Design Event :",
          [&] { callbacks_.OnSendDesignEventSimple.Raise(eventId, value); });
}

void HXAnalyticsManager::SendDesignEventDictio(const std::string& eventId, const HXEventFields& fields,
                                               float value) {
  Guarded("An exception was raised while sending Design Dico Event :",
          [&] { callbacks_.OnSendDesignEventDictio.Raise(eventId, fields, value); });
}

void HXAnalyticsManager::SendProgressionEvent(LevelStatus status, const std::string& prog01, int score) {
  Guarded("An exception was raised while sending Progression Event :",
          [&] { callbacks_.OnSendProgressionEvent01.Raise(status, prog01, score); });
}

// The number of parts selects the callback: two parts raise only OnSendProgressionEvent02, so a
// receiver has to subscribe to all three events to hear every progression.
void HXAnalyticsManager::SendProgressionEvent(LevelStatus status, const std::string& prog01,
                                              const std::string& prog02, int score) {
  Guarded("An exception was raised while sending Progression Event :",
          [&] { callbacks_.OnSendProgressionEvent02.Raise(status, prog01, prog02, score); });
}

void HXAnalyticsManager::SendProgressionEvent(LevelStatus status, const std::string& prog01,
                                              const std::string& prog02, const std::string& prog03,
                                              int score) {
  Guarded("An exception was raised while sending Progression Event :",
          [&] { callbacks_.OnSendProgressionEvent03.Raise(status, prog01, prog02, prog03, score); });
}

void HXAnalyticsManager::SendAdEvent(AdAction action, AdType type, const std::string& network,
                                     const std::string& placement) {
  Guarded("An exception was raised while sending Ad Event :",
          [&] { callbacks_.OnSendAdEvent.Raise(action, type, network, placement); });
}

}  // namespace halvex
