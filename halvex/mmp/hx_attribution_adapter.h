#pragma once
// The attribution service's adapter: it starts the service with the app token, tells it the player's
// consent (measurement, and sharing with partners under the rules of the player's region), sends token
// events (the game's milestones, retention days, every rewarded video) and the ad revenue of every
// impression, alone and aggregated over a remote number of impressions, and passes the attribution
// result on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvex/core/hx_module_abstract.h"
#include "halvex/mediation/hx_ad_info.h"
#include "halvex/mediation/hx_ad_unit.h"
#include "halvex/mmp/hx_attribution_info.h"
#include "halvex/mmp/hx_mmp_manager.h"
#include "halvex/utils/localisation_utils.h"

namespace halvex {

class HXAttributionAdapter : public HXModuleAbstract<HXAttributionAdapter> {
 public:
  static constexpr std::string_view kTypeName = "HXAttributionAdapter";
  static constexpr std::string_view kEventName = "Attribution";
  static constexpr std::string_view kRemoteConfigKey = "HXAttribution";
  static constexpr std::string_view kSettingsName = "HXMMPSettings";
  static constexpr const char* kSandboxKey = "HXAttributionSandbox";
  static constexpr const char* kRetentionPrefix = "HXRetentionDay";
  static constexpr const char* kAttributionNetworkKey = "HXAttributionNetwork";

  struct Trigger {
    int count = 0;  // impressions, or the day number of a retention trigger
    std::string token;
  };

  HXModule* Parent() override { return HXMMPManager::Instance(); }

  // Before the adapter knows the player's consent (its start) the event is kept, at most
  // kMaxPendingEvents of them, and sent once the service was told the consent.
  void TrackSimpleEvent(const std::string& eventToken);
  static constexpr size_t kMaxPendingEvents = 64;
  // One ad impression: the simple revenue record, the aggregated one every `revenueEventFrequency`
  // impressions, and the video and interstitial milestones. Revenue that is not a finite amount of at
  // least 0 is refused and counts for nothing.
  void TrackRevenue(HXAdType type, const std::string& placement, const HXAdInfo& adInfo);
  // The service found where the install came from.
  void AttributionChanged(const HXAttributionInfo& info);
  // The player's region is known (or not): its consent options go to the service.
  void OnRegion(std::optional<LocationRecord> location);

  int revenueEventCounter() const { return revenueEventCounter_; }
  double revenueAmountCounter() const { return revenueAmountCounter_; }
  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;
  void OnDestroy() override;
  void ClearInitialization() override { pendingTokens_.clear(); }

 private:
  // Measurement consent follows the analytics answer; the service is told only what changes it, and a
  // refusal always.
  void SendMeasurementConsent();
  void SendRegionConsent();
  void AskRegion();
  void ReadRemoteValues();
  void ReadSettings();
  void ReportRetention();

  int revenueEventCounter_ = 0;
  double revenueAmountCounter_ = 0;
  int revenueEventFrequency_ = 1;
  double revenueAmountMultiplier_ = 1, revenueAmountIncrementer_ = 0;
  int daysSinceFirstConnection_ = 0;
  std::string everyRewardedToken_, everyInterstitialToken_;
  std::vector<Trigger> retentionTriggers_, rvTriggers_, interstitialTriggers_;
  std::optional<LocationRecord> region_;
  uint64_t regionRequest_ = 0;
  bool consentSent_ = false;
  std::vector<std::string> pendingTokens_;
};

}  // namespace halvex
