#pragma once
// The arena's background: the training ground of the fought stage, or the fight ground during a
// challenge, tinted for the evil stages; a second copy behind it fills the edges while the camera shakes.

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"

namespace engine {
class Image;
}

namespace game {

class BgManager : public engine::Behaviour {
 public:
  static inline BgManager* instance = nullptr;

  BgManager();
  ~BgManager() override;

  engine::Image* BGSprite = nullptr;
  engine::Image* BGForShakingSprite = nullptr;
  std::vector<std::string> TrainingBG, FightBG;  // sprite ids, one per stage
  engine::Color BGEvilColor{0.75f, 0.45f, 0.45f, 1};

  void BgUpdate();
};

}  // namespace game
