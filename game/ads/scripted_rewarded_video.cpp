#include "game/ads/scripted_rewarded_video.h"

#include "engine/log/log.h"
#include "game/core/data_ctrl.h"

namespace game {

void ScriptedRewardedVideo::ShowRewardedVideo(std::function<void()> onSuccess, AdPlacement placement) {
  if (!IsRewardedVideoAvailable()) {
    engine::Log::Warning("Rewarded video failed at: {}", AdPlacementName(placement));
    return;
  }
  playing_ = placement;
  onSuccess_ = std::move(onSuccess);
}

bool ScriptedRewardedVideo::Complete() {
  if (!playing_) return false;
  playing_.reset();
  std::function<void()> reward = std::move(onSuccess_);
  onSuccess_ = nullptr;
  DataCtrl::NbRvWatched = DataCtrl::NbRvWatched + 1;
  if (reward) reward();
  return true;
}

bool ScriptedRewardedVideo::Close() {
  if (!playing_) return false;
  engine::Log::Warning("Rewarded video failed at: {}", AdPlacementName(*playing_));
  playing_.reset();
  onSuccess_ = nullptr;
  return true;
}

}  // namespace game
