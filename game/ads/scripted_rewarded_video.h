#pragma once
// A rewarded-video service whose videos a script plays: it offers a video while told to, holds the one
// asked for as playing, and finishes it when told, watched to the end or closed early. The headless
// driver and scenario tests use it where the desktop build would show the ad network's overlay.

#include <functional>
#include <optional>

#include "game/ads/rewarded_video_service.h"

namespace game {

class ScriptedRewardedVideo : public RewardedVideoService {
 public:
  // Stands in for the game's own video entry (AdsManager) until it goes; then that entry, if a scene
  // has one, is the service again.
  ScriptedRewardedVideo() { SetActive(this); }
  ~ScriptedRewardedVideo() override;
  ScriptedRewardedVideo(const ScriptedRewardedVideo&) = delete;
  ScriptedRewardedVideo& operator=(const ScriptedRewardedVideo&) = delete;

  // Whether a video is offered.
  bool available = true;

  bool IsRewardedVideoAvailable() const override { return available && !playing_; }
  using RewardedVideoService::ShowRewardedVideo;
  void ShowRewardedVideo(std::function<void()> onSuccess, AdPlacement placement,
                         std::function<void()> onFailure) override;

  // The video playing now, if any.
  std::optional<AdPlacement> playing() const { return playing_; }
  // Watched to the end: counts the video and pays its reward. False when none was playing.
  bool Complete();
  // Closed before the end: nothing is granted. False when none was playing.
  bool Close();

 private:
  std::optional<AdPlacement> playing_;
  std::function<void()> onSuccess_, onFailure_;
};

}  // namespace game
