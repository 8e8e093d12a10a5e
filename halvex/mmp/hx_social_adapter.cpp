/*
 * Collects ad revenue from the mediation's impressions and sends a purchase event once both a
 * minimum amount and a number of impressions are reached. The remote configuration supplies the
 * thresholds and the terms of the sent value, and they are read again whenever it reports that it
 * is initialized. Each accepted impression ends by writing the unsent total to the preference
 * store, and the next run starts from that total. The impression counter is kept in memory only,
 * so it begins at 0 in each run.
 */
#include "halvex/mmp/hx_social_adapter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/loop/engine.h"
#include "engine/store/pref_store.h"
#include "engine/text/number_format.h"
#include "halvex/mediation/hx_mediation_manager.h"
#include "halvex/remote_config/hx_remote_config.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/platform.h"

namespace halvex {
namespace {

std::string Invariant(double value) {
  return fmt::format("{}", value);  // shortest round-trip form, always with a '.'
}

}  // namespace

// The defaults are registered before the subscription, so a key without a remote value already has
// one when ReadRemoteValues asks for it. The incrementer is the one value that is allowed to be
// negative.
void HXSocialAdapter::InitializeCallbacks() {
  HXModule::InitializeCallbacks();
  if (HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance()) {
    remote->AddDefaultIfAbsent("SocialRevenueFrequency", 1);
    remote->AddDefaultIfAbsent("SocialRevenueMultiplier", 1.0);
    remote->AddDefaultIfAbsent("SocialRevenueIncrementer", 0.0);
    remote->AllowNegative("SocialRevenueIncrementer");
    remote->AddDefaultIfAbsent("SocialRevenueMinimum", 0.01);
    // The flag is ignored: the values are read again whether or not the initialization succeeded.
    Listen(remote->Callbacks().OnInitialized.Subscribe([this](bool) { ReadRemoteValues(); }));
  }
  if (HXMediationManager* mediation = HXMediationManager::Instance()) {
    Listen(mediation->Callbacks().OnAdImpression.Subscribe(
        [this](HXAdType type, const std::string& placement, const HXAdInfo& info) {
          if (type != HXAdType::AppOpen) Impression(placement, info);
        }));
  }
}

// Brings the remote values into a usable range. A frequency of 0 or less becomes 1, a value that
// is not finite takes its default, and a negative minimum becomes 0.
void HXSocialAdapter::ReadRemoteValues() {
  frequency_ = std::max(1, HXRemoteConfig::GetIntValue("SocialRevenueFrequency"));
  auto finite = [](double value, double fallback) { return std::isfinite(value) ? value : fallback; };
  multiplier_ = finite(HXRemoteConfig::GetDoubleValue("SocialRevenueMultiplier"), 1);
  incrementer_ = finite(HXRemoteConfig::GetDoubleValue("SocialRevenueIncrementer"), 0);
  minimum_ = std::max(0.0, finite(HXRemoteConfig::GetDoubleValue("SocialRevenueMinimum"), 0.01));
}

void HXSocialAdapter::InitializeModule() {
  // Also read here, so the module does not depend on a later event from the remote configuration.
  ReadRemoteValues();
  engine::PrefStore* prefs = engine().prefs();
  if (prefs != nullptr) {
    if (!prefs->HasKey(kStoreKey)) prefs->SetString(kStoreKey, "0");
    const std::string stored = prefs->GetString(kStoreKey);
    const std::optional<double> value = engine::ParseInvariant(stored);
    // Text that is not a number, a negative amount or an infinite one restarts the total at 0, so
    // a damaged entry cannot spoil later sums.
    aggregatedRevenue_ = value && std::isfinite(*value) && *value >= 0 ? *value : 0;
    Log(fmt::format("Revenue Stored at init: {}", Invariant(aggregatedRevenue_)));
  }
  if (platform::Platform* current = platform::Platform::Current())
    current->socialEvents().Send({"app_events", "app", "activate_app", std::nullopt, {}});
  InitializationComplete(true);
}

void HXSocialAdapter::Impression(const std::string& placement, const HXAdInfo& adInfo) {
  if (!std::isfinite(adInfo.Revenue) || adInfo.Revenue < 0) {
    LogWarning(
        fmt::format("Revenue refused for {}: {} is not an amount", adInfo.AdUnitIdentifier, adInfo.Revenue));
    return;
  }
  ++impressionCounter_;
  aggregatedRevenue_ += adInfo.Revenue;
  Log(fmt::format("Impression revenue : {}", Invariant(adInfo.Revenue)));
  // A small tolerance: 0.004 three times is 0.012 but may sum to a hair below it.
  if (aggregatedRevenue_ + 1e-12 >= minimum_ && impressionCounter_ >= frequency_) {
    // The sent value is built from the minimum, not from the collected total. A multiplier of 2, a
    // minimum of 0.01 and an incrementer of 500 give 0.02 + 0.005 = 0.025, while the total still
    // falls by 0.01.
    const double value = multiplier_ * minimum_ + incrementer_ / 100000;
    // The network, unit and placement are named only under the plain settings. Otherwise they are
    // sent as "aggregated".
    const bool plain = frequency_ == 1 && multiplier_ == 1 && incrementer_ == 0;
    if (platform::Platform* current = platform::Platform::Current()) {
      current->socialEvents().Send({"app_events",
                                    "purchase",
                                    "ad_revenue",
                                    value,
                                    {{"currency", std::string("USD")},
                                     {"adRevenueNetwork", plain ? adInfo.NetworkName : "aggregated"},
                                     {"adRevenueUnit", plain ? adInfo.AdUnitIdentifier : "aggregated"},
                                     {"adRevenuePlacement", plain ? placement : "aggregated"}}});
    }
    Log(fmt::format("Revenue sent: {}", Invariant(value)));
    impressionCounter_ = 0;
    // The tolerance can let a total just under the minimum through. Without the lower bound the
    // rest would then be slightly negative, and InitializeModule refuses a negative amount.
    aggregatedRevenue_ = std::max(0.0, aggregatedRevenue_ - minimum_);
  } else {
    Log(fmt::format("Revenue not sent, stored in cache: {}", Invariant(aggregatedRevenue_)));
  }
  // Reached on both branches, so the stored total matches the one in memory whether or not a
  // purchase was sent.
  Store();
}

void HXSocialAdapter::Store() {
  engine::PrefStore* prefs = engine().prefs();
  if (prefs == nullptr) return;
  prefs->SetString(kStoreKey, Invariant(aggregatedRevenue_));
  Log(fmt::format("PlayerPref value: {}", prefs->GetString(kStoreKey)));
  Log(fmt::format("Impressions: {} / {} - aggregated: {} / minimum {}", impressionCounter_, frequency_,
                  Invariant(aggregatedRevenue_), Invariant(minimum_)));
}

void HXSocialAdapter::Inspect(engine::Inspector& inspector) const {
  inspector.Field("initialized", IsInitialized());
  inspector.Field("impressionCounter", impressionCounter_);
  inspector.Field("aggregatedRevenue", aggregatedRevenue_);
}

}  // namespace halvex
