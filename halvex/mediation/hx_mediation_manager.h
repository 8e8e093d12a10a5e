#pragma once
// The SDK's ad mediation: once the consent flow has ended it builds one container of ad units per format
// from the remote "max_ad_unit_N" texts (or the settings' default unit), passes the player's consent to
// the ad network, loads the units and shows every format. Every show with an answer is answered exactly
// once, also when nothing can be shown, so no caller is left waiting.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_abstract.h"
#include "halvex/mediation/hx_ad_unit_container.h"
#include "halvex/mediation/hx_mediation_callbacks.h"

namespace platform {
class HouseAdNetwork;
}

namespace halvex {

class HXMediationManager : public HXModuleAbstract<HXMediationManager, HXMediationCallbacks> {
 public:
  static constexpr std::string_view kTypeName = "HXMediationManager";
  static constexpr std::string_view kEventName = "Mediation";
  static constexpr std::string_view kRemoteConfigKey = "HXMediation";
  static constexpr std::string_view kSettingsName = "HXMediationSettings";
  static constexpr int kRemoteUnitKeys = 100;
  static constexpr const char* kAutoRetryKey = "HXMediationAutoRetry";
  static constexpr const char* kBackToBackKey = "HXMediationBackToBack";

  HXMediationManager();
  ~HXMediationManager() override;

  HXModule* Parent() override { return HXCore::Instance(); }

  bool IsReady(HXAdType type) const;
  bool IsRewardedReady() const { return IsReady(HXAdType::Rewarded); }
  // `callback(true)` once the player earned the reward and closed the video, `callback(false)` for
  // every other end, at once when nothing can be shown.
  void ShowRewarded(std::function<void(bool)> callback, const std::string& placementName);
  // `callback(true)` once the interstitial was displayed and closed, `callback(false)` when it could not
  // be displayed (at once when nothing can be shown).
  void ShowInterstitial(const std::string& placementName, std::function<void(bool)> callback);
  // A banner or rectangle stays asked for until hidden: shown now when one is ready, else once one loads.
  void ShowBanner(const std::string& placementName) { ShowView(HXAdType::Banner, placementName); }
  void HideBanner() { HideView(HXAdType::Banner); }
  void ShowMrec(const std::string& placementName) { ShowView(HXAdType::MREC, placementName); }
  void HideMrec() { HideView(HXAdType::MREC); }
  // Shown only while every condition added holds.
  void ShowAppOpen(const std::string& placementName);
  void AddAppOpenCondition(std::function<bool()> condition);
  // Every format starts loading from its first unit again, without waiting out a back-off.
  void ForceInitializeAds();
  // Game time since the last interstitial was displayed (since the mediation was made before any).
  double TimeSinceLastInterstitial() const { return sinceLastInterstitial_; }

  const HXAdUnitContainer* Container(HXAdType type) const;
  platform::HouseAdNetwork* network() const { return network_.get(); }

  // The remote units of `type` for `platform`, in the order they load: by priority, equal priorities
  // in key order.
  static std::vector<HXAdUnit> RemoteUnits(HXAdType type, HXPlatform platform);
  static std::vector<HXAdUnit> RemoteUnits(HXAdType type, HXPlatform platform,
                                           const std::vector<HXAdUnit>& parsed);
  // Every remote unit text of the 100 keys that parses, in key order.
  static std::vector<HXAdUnit> ParsedRemoteUnits();

  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;
  void ClearInitialization() override;

 private:
  void BuildContainers();
  void LoadAds();
  // The player's current answer reaches the ad network: consent, do-not-sell and the user id.
  void UpdateConsent();
  HXAdUnitContainer* MutableContainer(HXAdType type);
  // The full-screen show of rewarded videos and interstitials, with its mends.
  void ShowFullScreen(HXAdType type, std::function<void(bool)> callback, const std::string& placementName);
  void ShowView(HXAdType type, const std::string& placementName);
  void HideView(HXAdType type);
  void AnswerPending(bool canShow);
  // Every show starts here: the request is raised and, with ads removed for the session, refused. True
  // when the show may go on.
  bool ShowAllowed(HXAdType type, const std::function<void(bool)>& callback,
                   const std::string& placementName);
  // Before the mediation has started a show waits for it (`latestOnly`: a newer request of the format
  // replaces an older one); once it failed to start, the show is refused. True when it went no further.
  bool HeldUntilStarted(HXAdType type, std::function<void(bool)>& callback, const std::string& placementName,
                        bool latestOnly);
  static void Refuse(HXAdType type, const std::function<void(bool)>& callback,
                     const std::string& placementName, std::string_view why);

  std::unique_ptr<platform::HouseAdNetwork> network_;
  std::vector<std::unique_ptr<HXAdUnitContainer>> containers_;
  struct PendingShow {
    HXAdType type;
    std::function<void(bool)> callback;
    std::string placement;
  };
  std::vector<PendingShow> pending_;
  std::vector<std::function<bool()>> appOpenConditions_;
  double sinceLastInterstitial_ = 0;
  bool adsRemoved_ = false;
  bool ready_ = false;
};

}  // namespace halvex
