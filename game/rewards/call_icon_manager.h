#pragma once
// The red dots on the menu's upgrade, achievement and opponent buttons: something can be bought,
// claimed or challenged there. Checked ten times a second; all off during a duel.

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Node;
}  // namespace engine

namespace game {

class CallIconManager : public engine::Behaviour {
 public:
  static constexpr double kStepSeconds = 0.1;

  engine::Node* CallIconUpgrade = nullptr;
  engine::Node* CallIconAchieve = nullptr;
  engine::Node* CallIconOpponent = nullptr;
  bool dailyMissionsEnabled = false;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  // One look at the markers, as the routine takes it every step.
  void CheckMarkers();
  static bool UpgradeAvailable();
  static bool AchieveAvailable(bool dailyMissionsEnabled);
  static bool OpponentAvailable();

 private:
  engine::Routine MarkerRoutine();
};

}  // namespace game
