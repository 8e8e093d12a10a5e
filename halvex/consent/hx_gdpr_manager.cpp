/*
 * Keeps the consent answer between runs and decides when it may be written. OnAwake restores it,
 * an adapter passes its decision to Decide, and GDPRInitialized stores it once the flow ends. The
 * flags decided_, answered_ and flowDone_ keep apart no decision, a decision for this run only,
 * and an answer given after the flow, which is stored at once.
 */
#include "halvex/consent/hx_gdpr_manager.h"

#include <fmt/format.h>

#include "engine/loop/engine.h"
#include "engine/store/pref_store.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/consent/hx_gdpr_adapter.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {
namespace {

std::string_view TrueFalse(bool value) {
  return value ? "True" : "False";
}

}  // namespace

void HXGDPRManager::InitializeCallbacks() {
  InitWithoutTimer();
  if (HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance()) {
    // Both defaults are 0, which selects the custom window and the template numbered 0.
    remote->AddDefaultIfAbsent("GdprType", 0);
    remote->AddDefaultIfAbsent("GdprDisplay", 0);
  }
  Listen(callbacks_.OnInitialized.Subscribe([this](bool) { GDPRInitialized(); }));
  // Started by the consent order of its parent, not by the parent's start.
}

void HXGDPRManager::OnAwake() {
  const engine::PrefStore* prefs = engine().prefs();
  if (prefs == nullptr) return;
  // The stored value must be 1, so the 0 that ResetStoredAnswer writes reads as not answered.
  isGDPRAlreadyAnswered_ = prefs->HasKey(kAnsweredKey) && prefs->GetInt(kAnsweredKey) == 1;
  if (isGDPRAlreadyAnswered_) {
    // Advertising and age share one stored value, so they come back equal. Advertising accepted
    // with age refused is stored as 0, and both are false at the next start.
    status_.SetGDPRValues(prefs->HasKey(kConsentKey) && prefs->GetInt(kConsentKey) == 1);
    // Answers stored before the analytics answer was kept had analytics accepted.
    status_.AnalyticsAccepted = !prefs->HasKey(kAnalyticsKey) || prefs->GetInt(kAnalyticsKey) == 1;
  }
}

// While the flow runs the decision is only remembered, and a later call replaces an earlier one.
// Storing waits for GDPRInitialized.
void HXGDPRManager::Decide(const HXGDPRStatus& status, bool answered) {
  status_ = status;
  decided_ = true;
  answered_ = answered;
  // An answer given after the flow (the window shown again from the options) is kept at once.
  if (flowDone_ && answered) StoreAndReport();
}

// Switched off remotely: its adapters never start, so they end here without an answer and the flow
// goes on with nothing accepted and nothing stored.
void HXGDPRManager::ClearInitialization() {
  // A destroyed manager leaves its adapters alone.
  if (destroyed()) return;
  for (HXModule* child : SubModules()) {
    if (auto* adapter = dynamic_cast<HXGdprAdapter*>(child)) adapter->SkipWithoutAnswer();
  }
}

void HXGDPRManager::GDPRInitialized() {
  // Set before the early returns, so that even after a run without an answer, one given later
  // through Decide is stored immediately.
  flowDone_ = true;
  if (!decided_) {
    LogWarning("No consent answer was given: nothing is stored and nothing is accepted");
    return;
  }
  if (!answered_) {
    Log("The answer of this run is not stored: the player is asked at the next start that can ask");
    return;
  }
  StoreAndReport();
}

void HXGDPRManager::StoreAndReport() {
  if (engine::PrefStore* prefs = engine().prefs()) {
    prefs->SetInt(kAnsweredKey, 1);
    // The combined result is written, not the single fields; analytics has its own key because
    // full acceptance ignores it.
    prefs->SetInt(kConsentKey, status_.IsFullyAccepted() ? 1 : 0);
    prefs->SetInt(kAnalyticsKey, status_.AnalyticsAccepted ? 1 : 0);
  }
  isGDPRAlreadyAnswered_ = true;
  HXAnalytics::NewDesignEvent(
      "GdprResult",
      HXEventFields{{"TargetedAdvertisingAccepted", status_.TargetedAdvertisingAccepted},
                    {"AnalyticsAccepted", status_.AnalyticsAccepted},
                    {"IsAboveAgeLimit", status_.IsAboveAgeLimit}},
      0);
  Log(
      fmt::format("Result : \n   - Is Targeted Advertising Accepted ? : {}\n   - Is Analytics Accepted ? : "
                  "{}\n   - Is Age Above Limit ? : {}",
                  TrueFalse(status_.TargetedAdvertisingAccepted), TrueFalse(status_.AnalyticsAccepted),
                  TrueFalse(status_.IsAboveAgeLimit)));
}

void HXGDPRManager::ResetStoredAnswer() {
  if (engine::PrefStore* prefs = engine().prefs()) {
    prefs->SetInt(kAnsweredKey, 0);
    prefs->SetInt(kConsentKey, 0);
  }
  // The status in memory is left as it is, so this run goes on with its current answer.
  isGDPRAlreadyAnswered_ = false;
}

void HXGDPRManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("answered", isGDPRAlreadyAnswered_);
  inspector.Field("decided", decided_);
  inspector.Field("targetedAdvertising", status_.TargetedAdvertisingAccepted);
  inspector.Field("analytics", status_.AnalyticsAccepted);
  inspector.Field("aboveAgeLimit", status_.IsAboveAgeLimit);
  inspector.Field("country", location.countryCode);
  inspector.Field("initialized", IsInitialized());
}

}  // namespace halvex
