/*
 * Turns consent answers, ad impressions and event tokens into calls on the platform's attribution
 * service. Subscriptions and settings are put in place first, so tokens can arrive before the
 * module starts; they wait in a queue until initialization has passed the measurement consent on.
 * Impressions feed two paths: revenue records, single and batched through counters kept in memory,
 * and milestone events driven by counts kept in the preference store. Region consent has its own
 * path, because the country may come from an earlier answer or from an HTTP request that finishes
 * later. An attribution network that differs from the stored one is published on the facade's
 * events.
 */
#include "halvex/mmp/hx_attribution_adapter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/loop/engine.h"
#include "engine/net/http.h"
#include "engine/store/pref_store.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/consent/hx_user_consent.h"
#include "halvex/mediation/hx_mediation_manager.h"
#include "halvex/mmp/hx_mmp.h"
#include "halvex/remote_config/hx_remote_config.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/platform.h"

namespace halvex {
namespace {

// Keeps the order of the settings list and drops malformed entries one by one, so a bad entry
// doesn't cost the others. With countName "DayNumber", {"DayNumber": 7, "token": "abc"} becomes
// {7, "abc"}, while a DayNumber written as the string "7" is skipped.
std::vector<HXAttributionAdapter::Trigger> Triggers(const nlohmann::ordered_json& json, const char* list,
                                                    const char* countName) {
  std::vector<HXAttributionAdapter::Trigger> triggers;
  // The contains test has to come first: on a const json object, operator[] with an absent key is
  // undefined behaviour.
  if (!json.contains(list) || !json[list].is_array()) return triggers;
  for (const auto& entry : json[list]) {
    if (!entry.is_object() || !entry.contains(countName) || !entry[countName].is_number_integer() ||
        !entry.contains("token") || !entry["token"].is_string())
      continue;
    triggers.push_back({entry[countName].get<int>(), entry["token"].get<std::string>()});
  }
  return triggers;
}

// A missing key and a value of another type both give an empty string, which TrackSimpleEvent
// treats as nothing to send.
std::string Text(const nlohmann::ordered_json& json, const char* key) {
  return json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string();
}

// For "  ab \n" the first kept index is 2 and the last is 3, so substr takes 3 - 2 + 1 = 2
// characters, "ab". Text made only of whitespace gives an empty string, so such an app token
// counts as missing.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void HXAttributionAdapter::InitializeCallbacks() {
  HXModule::InitializeCallbacks();
  if (HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance()) {
    // These defaults match the members' initial values: one impression per aggregate, multiplier
    // 1, incrementer 0.
    remote->AddDefaultIfAbsent(kSandboxKey, false);
    remote->AddDefaultIfAbsent("RevenueEventFrequency", 1);
    remote->AddDefaultIfAbsent("RevenueAmountMultiplier", 1.0);
    remote->AddDefaultIfAbsent("RevenueAmountIncrementer", 0.0);
    // The bool is ignored: the values are read again whatever it says. InitializeModule reads them
    // too, so the order in which the two modules start doesn't matter.
    Listen(remote->Callbacks().OnInitialized.Subscribe([this](bool) { ReadRemoteValues(); }));
  }
  if (HXMediationManager* mediation = HXMediationManager::Instance()) {
    Listen(mediation->Callbacks().OnAdImpression.Subscribe(
        [this](HXAdType type, const std::string& placement, const HXAdInfo& info) {
          TrackRevenue(type, placement, info);
        }));
  }
  // From this subscription on, HXMMP::TrackSimpleEvent finds a subscriber and raises its events
  // instead of only logging them. Those raised before InitializeModule end up in pendingTokens_.
  Listen(HXMMP::OnTrackSimpleEvent.Subscribe([this](const std::string& token) { TrackSimpleEvent(token); }));
  ReadSettings();
}

void HXAttributionAdapter::ReadSettings() {
  const auto settings = Settings();
  // Without settings the tokens stay empty and the trigger lists have no entries, so impressions
  // still send revenue but no milestone events.
  if (settings == nullptr) return;
  const auto& json = settings->json;
  everyRewardedToken_ = Text(json, "everyRewardedVideoToken");
  everyInterstitialToken_ = Text(json, "everyInterstitialToken");
  retentionTriggers_ = Triggers(json, "RetentionEventTriggers", "DayNumber");
  rvTriggers_ = Triggers(json, "RvEventTriggers", "Impressions");
  interstitialTriggers_ = Triggers(json, "InterstitialEventTriggers", "Impressions");
}

void HXAttributionAdapter::ReadRemoteValues() {
  // At least one impression per record: 0 or less would otherwise never send the aggregate.
  revenueEventFrequency_ = std::max(1, HXRemoteConfig::GetIntValue("RevenueEventFrequency"));
  const double multiplier = HXRemoteConfig::GetDoubleValue("RevenueAmountMultiplier");
  const double incrementer = HXRemoteConfig::GetDoubleValue("RevenueAmountIncrementer");
  // A NaN or infinite setting would spoil every aggregate computed from it, so each falls back to
  // its neutral value: 1 for the factor, 0 for the addend.
  revenueAmountMultiplier_ = std::isfinite(multiplier) ? multiplier : 1;
  revenueAmountIncrementer_ = std::isfinite(incrementer) ? incrementer : 0;
}

// The order matters: remote values, then consent, then the queued events, and only after that the
// app token check. A missing token ends the start as failed, before retention and the attribution
// result are handled, but the consent subscription is already in place.
void HXAttributionAdapter::InitializeModule() {
  ReadRemoteValues();
  const bool sandbox = HXRemoteConfig::GetBooleanValue(kSandboxKey);
  Log(fmt::format("Environment : {}", sandbox ? "sandbox" : "production"));
  const platform::Platform* current = platform::Platform::Current();
  const std::string appToken =
      current != nullptr ? Trim(current->settings().attributionAppToken) : std::string();

  engine::PrefStore* prefs = engine().prefs();
  if (prefs != nullptr) {
    if (HXCore::Instance() != nullptr && HXCore::Instance()->IsFirstConnection())
      prefs->SetInt("playtime", 0);
    // Written only when absent, so the impression counts carry on across sessions and the
    // milestones refer to the install's total.
    if (!prefs->HasKey("nbRV")) prefs->SetInt("nbRV", 0);
    if (!prefs->HasKey("nbInterstitial")) prefs->SetInt("nbInterstitial", 0);
  }
  daysSinceFirstConnection_ =
      HXCore::Instance() != nullptr ? HXCore::Instance()->DaysSinceFirstConnection() : 0;
  // The consent goes out before anything is tracked: a refused measurement holds the first event back.
  SendMeasurementConsent();
  consentSent_ = true;
  AskRegion();
  // The queue is emptied before the loop runs, and consentSent_ is already true, so these calls go
  // to the service and aren't queued again.
  for (const std::string& token : std::exchange(pendingTokens_, {})) TrackSimpleEvent(token);
  // A later answer (the consent shown again from the options) is passed on at once.
  if (HXGDPRManager* gdpr = HXGDPRManager::Existing()) {
    // The status argument isn't needed, since both senders read the current consent from
    // HXUserConsent.
    Listen(gdpr->Callbacks().OnConsentUpdated.Subscribe([this](const HXGDPRStatus&) {
      SendMeasurementConsent();
      SendRegionConsent();
    }));
  }
  if (appToken.empty()) {
    LogError("The attribution app token is missing from the settings (attribution_app_token)");
    InitializationComplete(false);
    return;
  }
  ReportRetention();
  InitializationComplete(true);
  // The service answers with the install's attribution once it runs; a network that changed since the
  // last answer is passed on (the remote configuration fetches the network's own values on it).
  if (current != nullptr) {
    const platform::AttributionService::Record record =
        platform::Platform::Current()->attribution().Attribution();
    const std::string known = prefs != nullptr ? prefs->GetString(kAttributionNetworkKey) : std::string();
    if (record.network != known || prefs == nullptr) {
      // Stored before the event is raised, so a listener that reads this preference already finds
      // the new network.
      if (prefs != nullptr) prefs->SetString(kAttributionNetworkKey, record.network);
      AttributionChanged({record.network, record.campaign, record.adgroup, record.creative,
                          record.trackerName, record.trackerToken});
    }
  }
}

void HXAttributionAdapter::AskRegion() {
  // The consent flow asked already where it ran: the same answer serves, without a second request.
  if (LocationRecord known = HXUserConsent::Location(); !known.countryCode.empty()) {
    OnRegion(std::move(known));
    return;
  }
  engine::Http* http = engine().http();
  if (http == nullptr) {
    OnRegion(std::nullopt);
    return;
  }
  // A non-zero id marks a request in flight. The callback clears it first, so OnDestroy doesn't
  // cancel a request that has already answered.
  regionRequest_ =
      LocalisationUtils::GetLocalisationCode(*http, [this](std::optional<LocationRecord> record) {
        regionRequest_ = 0;
        OnRegion(std::move(record));
      });
}

void HXAttributionAdapter::OnRegion(std::optional<LocationRecord> location) {
  // An unknown region leaves region_ untouched. If it was never set, SendRegionConsent keeps
  // returning early on later consent changes.
  if (!location || location->countryCode.empty()) {
    LogWarning("The location region is unknown: no consent options are sent for it");
    return;
  }
  region_ = std::move(location);
  SendRegionConsent();
}

void HXAttributionAdapter::SendRegionConsent() {
  platform::Platform* current = platform::Platform::Current();
  // A consent change that arrives before the region sends nothing here; OnRegion calls this again
  // once the country is known and sends the answers valid at that moment.
  if (!region_ || current == nullptr) return;
  const bool eea = LocalisationUtils::isEEA(*region_);
  // Full consent drives both ad flags, while the sharing switch follows the targeted advertising
  // answer alone.
  const bool full = HXUserConsent::HasFullConsent();
  const bool sharing = HXUserConsent::GdprStatus().TargetedAdvertisingAccepted;
  Log(fmt::format("Consent options for {} : sharing {} - eea {} - ad_personalization {} - ad_user_data {}",
                  region_->countryCode, sharing ? "True" : "False", eea ? 1 : 0, full ? 1 : 0, full ? 1 : 0));
  current->attribution().TrackThirdPartySharing(sharing, {{"eea", eea ? "1" : "0"},
                                                          {"ad_personalization", full ? "1" : "0"},
                                                          {"ad_user_data", full ? "1" : "0"}});
}

void HXAttributionAdapter::SendMeasurementConsent() {
  platform::Platform* current = platform::Platform::Current();
  if (current == nullptr) return;
  const bool accepted = HXUserConsent::GdprStatus().AnalyticsAccepted;
  // Only a repeated acceptance is skipped. A refusal goes out on every call, even if the service
  // already holds one.
  if (accepted && current->attribution().MeasurementConsent()) return;
  Log(fmt::format("Measurement consent : {}", accepted ? "True" : "False"));
  current->attribution().SetMeasurementConsent(accepted);
}

void HXAttributionAdapter::OnDestroy() {
  // The request's callback captures this, so it must be cancelled before the adapter goes away.
  if (regionRequest_ != 0 && engine().http() != nullptr) engine().http()->Cancel(regionRequest_);
  regionRequest_ = 0;
  HXModuleAbstract::OnDestroy();
}

// Sends at most one retention event per start, and only on the exact day: a trigger for day 7
// fires when the day count is 7 and is skipped for good if the game isn't started that day. The
// marker "HXRetentionDay7" stops later starts on the same day from sending it again.
void HXAttributionAdapter::ReportRetention() {
  engine::PrefStore* prefs = engine().prefs();
  if (prefs == nullptr) return;
  for (const Trigger& trigger : retentionTriggers_) {
    if (trigger.count != daysSinceFirstConnection_) continue;
    const std::string marker = fmt::format("{}{}", kRetentionPrefix, trigger.count);
    if (prefs->HasKey(marker)) return;
    prefs->SetInt(marker, daysSinceFirstConnection_);
    TrackSimpleEvent(trigger.token);
    return;
  }
}

void HXAttributionAdapter::TrackSimpleEvent(const std::string& eventToken) {
  platform::Platform* current = platform::Platform::Current();
  // This check comes before the queue, so empty tokens never take up a pending place, and without
  // a platform nothing is kept.
  if (eventToken.empty() || current == nullptr) return;
  if (!consentSent_) {
    if (pendingTokens_.size() >= kMaxPendingEvents) {
      LogWarning(fmt::format("More than {} events before consent: the oldest is dropped", kMaxPendingEvents));
      pendingTokens_.erase(pendingTokens_.begin());
    }
    pendingTokens_.push_back(eventToken);
    return;
  }
  // The cohort is looked up at sending time, so a queued event carries the test that is current
  // when the queue is flushed.
  const std::optional<HXABTest> test = HXRemoteConfig::CurrentABTest();
  current->attribution().TrackEvent(eventToken, {{"user_cohort", test ? test->Name : std::string("none")},
                                                 {"HalvexSDK", ModuleInfo().Version}});
}

void HXAttributionAdapter::TrackRevenue(HXAdType type, const std::string& placement, const HXAdInfo& adInfo) {
  // Checked before any counter changes: a single NaN added to the running sum would make the whole
  // aggregate NaN.
  if (!std::isfinite(adInfo.Revenue) || adInfo.Revenue < 0) {
    LogWarning(
        fmt::format("Revenue refused for {}: {} is not an amount", adInfo.AdUnitIdentifier, adInfo.Revenue));
    return;
  }
  platform::Platform* current = platform::Platform::Current();
  ++revenueEventCounter_;
  revenueAmountCounter_ += adInfo.Revenue;
  if (current != nullptr) {
    current->attribution().TrackAdRevenue(
        "house_mediation", adInfo.Revenue, "USD",
        {{"network", adInfo.NetworkName}, {"unit", adInfo.AdUnitIdentifier}, {"placement", placement}});
  }
  // Compared with at least: a frequency lowered remotely below the count still sends.
  if (revenueEventCounter_ >= revenueEventFrequency_) {
    // With frequency 3, revenues 0.01, 0.02 and 0.03, multiplier 2 and incrementer 1000, the third
    // impression sends 2 * 0.06 + 1000 / 100000 = 0.13.
    const double revenue =
        revenueAmountMultiplier_ * revenueAmountCounter_ + revenueAmountIncrementer_ / 100000;
    // With all three settings neutral the record keeps this impression's own network, unit and
    // placement; otherwise those fields read "aggregated".
    const bool plain =
        revenueEventFrequency_ == 1 && revenueAmountMultiplier_ == 1 && revenueAmountIncrementer_ == 0;
    Log(fmt::format(
        "TRACK EVENT : - frequency : {} - multiplier : {} - incrementer : {} - aggregate revenue : {}",
        revenueEventFrequency_, revenueAmountMultiplier_, revenueAmountIncrementer_, revenueAmountCounter_));
    Log(fmt::format("Final revenue {}", revenue));
    if (current != nullptr) {
      current->attribution().TrackAdRevenue("house_mediation_aggregated", revenue, "USD",
                                            {{"network", plain ? adInfo.NetworkName : "aggregated"},
                                             {"unit", plain ? adInfo.AdUnitIdentifier : "aggregated"},
                                             {"placement", plain ? placement : "aggregated"}});
    }
    // The batch restarts even when no platform was there to receive it.
    revenueEventCounter_ = 0;
    revenueAmountCounter_ = 0;
  }
  engine::PrefStore* prefs = engine().prefs();
  // Adds one to the stored count, sends the token meant for every impression, then each trigger
  // whose number equals the new count. A trigger of 10 fires on the tenth impression and not on
  // the eleventh.
  auto milestone = [&](const char* key, const std::string& everyToken, const std::vector<Trigger>& triggers) {
    const int count = (prefs != nullptr ? prefs->GetInt(key, 0) : 0) + 1;
    if (prefs != nullptr) prefs->SetInt(key, count);
    TrackSimpleEvent(everyToken);
    for (const Trigger& trigger : triggers)
      if (trigger.count == count) TrackSimpleEvent(trigger.token);
  };
  if (type == HXAdType::Interstitial)
    milestone("nbInterstitial", everyInterstitialToken_, interstitialTriggers_);
  if (type == HXAdType::Rewarded) milestone("nbRV", everyRewardedToken_, rvTriggers_);
}

void HXAttributionAdapter::AttributionChanged(const HXAttributionInfo& info) {
  Log("Attribution changed");
  HXAnalytics::NewDesignEvent("NetworkAttribution:" + info.network);
  // Raised on the facade's events, where the network-specific remote configuration listens from the
  // title scene on, whichever module of the tree was created first.
  HXMMP::Callbacks().OnAttributionChanged.Raise(info);
}

void HXAttributionAdapter::Inspect(engine::Inspector& inspector) const {
  inspector.Field("initialized", IsInitialized());
  // These two describe the open batch, so both are 0 right after an aggregate was sent.
  inspector.Field("revenueEventCounter", revenueEventCounter_);
  inspector.Field("revenueAmountCounter", revenueAmountCounter_);
  inspector.Field("revenueEventFrequency", revenueEventFrequency_);
}

}  // namespace halvex
