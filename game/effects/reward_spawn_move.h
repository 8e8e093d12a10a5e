#pragma once
// A coin, EXP orb or gem flying from the arena to its HUD counter: scattered by a random push, then drawn
// in ever faster. On arrival a coin shows the gold already credited, the EXP orb credits the victory's
// EXP, a gem rattles; then it goes back to its pool.

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Body2D;
}

namespace game {

class RewardSpawnMove : public engine::Behaviour {
 public:
  static constexpr int kExp = 0, kGold = 1, kGem = 2;
  static constexpr double kArrivalSquaredDistance = 1E-10;

  engine::Body2D* rb = nullptr;
  float xPos = 0, yPos = 0;
  float speed = 0;
  int kind = kGold;            // set by the template
  int goldModeRewardKind = 0;  // 0 a single coin, 1 the carriage's bonus
  engine::Vec3 DestiPos{};
  bool isDestroyReward = false;
  double goldRewardSum = 0, displayedGoldReward = 0;

  void Awake() override;
  void OnEnable() override;
  void Update(float dt) override;
  // An EXP orb still in flight when the game quits is the player's EXP all the same: it counts, and the
  // player stats save it with the rest.
  void OnApplicationQuit() override;

 private:
  void Deliver();
};

}  // namespace game
