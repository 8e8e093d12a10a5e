/*
 * Picks one sprite and one tint from the fought entry and the challenge state and writes both to
 * the two background images; BgUpdate has to be called again whenever either changes.
 */
#include "game/effects/bg_manager.h"

#include "engine/ui/image.h"
#include "game/combat/opponent_manager.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"

namespace game {

BgManager::BgManager() {
  instance = this;
}

BgManager::~BgManager() {
  if (instance == this) instance = nullptr;
}

void BgManager::BgUpdate() {
  const bool challenge = GameManager::InChallenge();
  const int entry = OpponentManager::instance != nullptr ? OpponentManager::instance->FoughtEntry()
                                                         : static_cast<int>(DataCtrl::CurrentOpponent);
  const std::vector<std::string>& grounds = challenge ? FightBG : TrainingBG;
  const size_t fallback = challenge ? 1 : 0;
  // Ten entries share a stage: entry 45 gives stage 4. A stage beyond the list, or one with an
  // empty id, takes the fallback ground below.
  const size_t stage = entry >= 0 ? static_cast<size_t>(entry / 10) : 0;
  std::string sprite = stage < grounds.size() ? grounds[stage] : std::string();
  if (sprite.empty() && fallback < grounds.size()) sprite = grounds[fallback];
  const engine::Color color = entry >= 40 ? BGEvilColor : engine::Color::White();
  for (engine::Image* image : {BGSprite, BGForShakingSprite}) {
    if (image == nullptr) continue;
    image->spriteId = sprite;
    image->color = color;
  }
}

}  // namespace game
