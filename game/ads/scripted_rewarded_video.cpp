/*
 * Holds at most one video with its two callbacks until Complete or Close ends it. A show requested
 * while one is playing, or while none is offered, fails at once and leaves the held callbacks
 * untouched.
 */
#include "game/ads/scripted_rewarded_video.h"

#include <utility>

#include "engine/log/log.h"
#include "game/ads/ads_manager.h"
#include "game/core/data_ctrl.h"

namespace game {

ScriptedRewardedVideo::~ScriptedRewardedVideo() {
  // Not the service that was active before: a restart may have destroyed it meanwhile.
  if (Active() == this) SetActive(AdsManager::Instance);
}

void ScriptedRewardedVideo::ShowRewardedVideo(std::function<void()> onSuccess, AdPlacement placement,
                                              std::function<void()> onFailure) {
  if (!IsRewardedVideoAvailable()) {
    engine::Log::Warning("Rewarded video failed at: {}", AdPlacementName(placement));
    if (onFailure) onFailure();
    return;
  }
  playing_ = placement;
  onSuccess_ = std::move(onSuccess);
  onFailure_ = std::move(onFailure);
}

bool ScriptedRewardedVideo::Complete() {
  if (!playing_) return false;
  playing_.reset();
  // The held state is emptied before the reward runs, so a reward that asks for another video
  // finds the service free and its new callbacks are not wiped.
  std::function<void()> reward = std::exchange(onSuccess_, nullptr);
  onFailure_ = nullptr;
  DataCtrl::NbRvWatched = DataCtrl::NbRvWatched + 1;
  if (reward) reward();
  return true;
}

bool ScriptedRewardedVideo::Close() {
  if (!playing_) return false;
  engine::Log::Warning("Rewarded video failed at: {}", AdPlacementName(*playing_));
  playing_.reset();
  onSuccess_ = nullptr;
  if (std::function<void()> failed = std::exchange(onFailure_, nullptr)) failed();
  return true;
}

}  // namespace game
