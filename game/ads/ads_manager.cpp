#include "game/ads/ads_manager.h"

#include <memory>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "game/core/data_ctrl.h"
#include "halvex/mediation/hx_mediation.h"
#include "halvex/mmp/hx_mmp.h"

namespace game {

AdsManager::AdsManager() {
  Instance = this;
}

AdsManager::~AdsManager() {
  if (Instance == this) Instance = nullptr;
  if (Active() == this) SetActive(nullptr);
}

void AdsManager::Awake() {
  // A service a script put in place (the driver's scripted videos) is left standing.
  if (Active() == nullptr) SetActive(this);
}

void AdsManager::Start() {
  if (bannerBackground != nullptr) bannerBackground->SetActive(false);
  engine::Log::Info("[ADS] Remove Ads");
}

void AdsManager::OnDestroy() {
  if (Active() == this) SetActive(nullptr);
}

bool AdsManager::IsRewardedVideoAvailable() const {
  return halvex::HXMediation::IsRewardedReady();
}

void AdsManager::ShowRewardedVideo(std::function<void()> callback, AdPlacement adPlacement,
                                   std::function<void()> onFailure) {
  const std::string placement(AdPlacementName(adPlacement));
  // The mediation answers every show, but a second answer for one video must never pay twice.
  auto answered = std::make_shared<bool>(false);
  ++shown_;
  // Holds nothing of this manager: the answer may come after a scene change destroyed it.
  auto answer = [answered, placement, token = thirtiethVideoToken, callback = std::move(callback),
                 onFailure = std::move(onFailure)](bool success) {
    if (*answered) return;
    *answered = true;
    if (!success) {
      engine::Log::Warning("Rewarded video failed at: {}", placement);
      if (onFailure) onFailure();
      return;
    }
    DataCtrl::NbRvWatched = DataCtrl::NbRvWatched + 1;
    if (callback) callback();
    if (DataCtrl::NbRvWatched == kMilestoneVideos) halvex::HXMMP::TrackSimpleEvent(token);
  };
  if (!IsRewardedVideoAvailable()) {
    answer(false);
    return;
  }
  halvex::HXMediation::ShowRewarded(std::move(answer), placement);
}

void AdsManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("rewardedReady", IsRewardedVideoAvailable());
  inspector.Field("videosAskedFor", shown_);
  inspector.Field("nbRvWatched", DataCtrl::NbRvWatched.Get());
}

}  // namespace game
