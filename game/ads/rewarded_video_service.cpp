#include "game/ads/rewarded_video_service.h"

namespace game {

RewardedVideoService::~RewardedVideoService() {
  // A service that forgot to step down must not leave a dangling registration behind.
  if (active_ == this) active_ = nullptr;
}

}  // namespace game
