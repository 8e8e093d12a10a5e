#include "halvex/mediation/hx_mediation.h"

#include <exception>

#include "engine/log/log.h"
#include "halvex/mediation/hx_mediation_manager.h"

namespace halvex {

HXMediationCallbacks* HXMediation::Callbacks() {
  HXMediationManager* manager = HXMediationManager::Existing();
  return manager != nullptr ? &manager->Callbacks() : nullptr;
}

bool HXMediation::IsRewardedReady() {
  try {
    HXMediationManager* manager = HXMediationManager::Existing();
    return manager != nullptr && manager->IsRewardedReady();
  } catch (const std::exception& e) {
    engine::Log::Critical("[HX Mediation] An exception was raised during IsRewardedReady :{}", e.what());
  }
  return false;
}

void HXMediation::ShowRewarded(std::function<void(bool)> rewardedCallback, const std::string& placementName) {
  try {
    HXMediationManager* manager = HXMediationManager::Existing();
    if (manager == nullptr) {
      engine::Log::Warning("[HX Mediation] Rewarded video not shown for {}: the mediation is not running",
                           placementName);
      if (rewardedCallback) rewardedCallback(false);
      return;
    }
    manager->ShowRewarded(std::move(rewardedCallback), placementName);
  } catch (const std::exception& e) {
    engine::Log::Critical("[HX Mediation] An exception was raised while Showing Rewarded Ad :{}\n", e.what());
  }
}

}  // namespace halvex
