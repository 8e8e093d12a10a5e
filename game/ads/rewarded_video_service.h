#pragma once
// What the game's rewards need of rewarded videos: whether one can be shown now, and showing one that
// reports back only when it was watched to the end. The ad path of the boosters implements it and
// registers itself as the active service; with none registered, video rewards are simply unavailable
// (their buttons say so) and nothing is ever granted for a video that was not shown.

#include <functional>

#include "game/ads/ad_placement.h"

namespace game {

class RewardedVideoService {
 public:
  virtual ~RewardedVideoService();

  // Whether a video could be shown now (an ad is loaded, the network answers).
  virtual bool IsRewardedVideoAvailable() const = 0;
  // Shows a video for `placement`. `onSuccess` runs once, on the main thread, only when the video
  // completed; a failed, skipped or closed video logs "Rewarded video failed at: " with the placement's
  // name and runs `onFailure` (if given) instead, so the caller can give its buttons back. Exactly one of
  // the two runs, once.
  virtual void ShowRewardedVideo(std::function<void()> onSuccess, AdPlacement placement,
                                 std::function<void()> onFailure) = 0;
  void ShowRewardedVideo(std::function<void()> onSuccess, AdPlacement placement) {
    ShowRewardedVideo(std::move(onSuccess), placement, nullptr);
  }

  // The service the game uses now, or null. A service registers itself while it lives; it must clear
  // the registration (SetActive(nullptr)) before it goes.
  static RewardedVideoService* Active() { return active_; }
  static void SetActive(RewardedVideoService* service) { active_ = service; }
  // Whether a video can be offered: a service is registered and has one.
  static bool Available() { return active_ != nullptr && active_->IsRewardedVideoAvailable(); }

 private:
  static inline RewardedVideoService* active_ = nullptr;
};

}  // namespace game
