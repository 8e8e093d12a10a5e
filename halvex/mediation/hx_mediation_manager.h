#pragma once
// The SDK's ad mediation: once the consent flow has ended it builds one container of ad units per format
// from the remote "max_ad_unit_N" texts (or the settings' default unit), loads them over the ad network
// and shows rewarded videos for the game. Every show is answered exactly once, also when nothing can be
// shown, so no caller is left waiting.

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

  bool IsRewardedReady() const;
  // `callback(true)` once the player earned the reward and closed the video, `callback(false)` for
  // every other end, at once when nothing can be shown.
  void ShowRewarded(std::function<void(bool)> callback, const std::string& placementName);

  const HXAdUnitContainer* Container(HXAdType type) const;
  platform::HouseAdNetwork* network() const { return network_.get(); }

  // The remote units of `type` for `platform`, in the order they load: by priority, equal priorities
  // in key order.
  static std::vector<HXAdUnit> RemoteUnits(HXAdType type, HXPlatform platform);

  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;
  void ClearInitialization() override;

 private:
  void BuildContainers();
  void LoadAds();
  void AnswerPending(bool canShow);
  static void Refuse(const std::function<void(bool)>& callback, const std::string& placementName,
                     std::string_view why);

  std::unique_ptr<platform::HouseAdNetwork> network_;
  std::vector<std::unique_ptr<HXAdUnitContainer>> containers_;
  struct PendingShow {
    std::function<void(bool)> callback;
    std::string placement;
  };
  std::vector<PendingShow> pending_;
  bool adsRemoved_ = false;
  bool ready_ = false;
};

}  // namespace halvex
