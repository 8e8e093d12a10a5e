#pragma once
// The game's one entry to rewarded videos: it asks the ad mediation whether a video is ready, shows it
// for a placement and pays the caller at most once, only for a video watched to the end. It also
// counts the videos for the attribution milestone. It is the rewarded-video service the rewards use.

#include <functional>
#include <string>

#include "engine/scene/behaviour.h"
#include "game/ads/rewarded_video_service.h"

namespace engine {
class Node;
}

namespace game {

class AdsManager : public engine::Behaviour, public RewardedVideoService {
 public:
  static inline AdsManager* Instance = nullptr;
  static constexpr int kMilestoneVideos = 30;

  AdsManager();
  ~AdsManager() override;

  // Scene references.
  engine::Node* bannerBackground = nullptr;
  // The attribution event of the thirtieth completed video (from the attribution settings).
  std::string thirtiethVideoToken;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) const override;

  bool IsRewardedVideoAvailable() const override;
  using RewardedVideoService::ShowRewardedVideo;
  void ShowRewardedVideo(std::function<void()> callback, AdPlacement adPlacement,
                         std::function<void()> onFailure) override;

 private:
  int shown_ = 0;
};

}  // namespace game
