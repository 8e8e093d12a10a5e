#pragma once
// The fighter on the right: which roster entry it is, its power and hit points, its behaviour (a timed
// routine of decisions with a visible wind-up before each attack), its blows against the player (hit,
// block, parry, dodge), its death and respawn in training, and the frames it shows.

#include <string_view>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "game/combat/opponent_decision.h"

namespace engine {
class Animator;
class Image;
class Node;
}  // namespace engine

namespace game {

class AnimEventManager;

class OpponentManager : public engine::Behaviour {
 public:
  static inline OpponentManager* instance = nullptr;
  static constexpr float kHitFaceSeconds = 0.3f;
  static constexpr double kWindUpHoldSeconds = 0.5;

  OpponentManager();
  ~OpponentManager() override;

  // Scene references.
  engine::Animator* OpponentAnim = nullptr;
  engine::Animator* PlayerAnim = nullptr;
  AnimEventManager* OpponentAnimEventManager = nullptr;
  AnimEventManager* PlayerAnimEventManager = nullptr;
  engine::Node* exclamationMark = nullptr;
  engine::Image* blockBtnBackground = nullptr;

  float hitValue = 0;
  double opponentPower = 0, opponentHp = 0, opponentMaxHp = 0;
  int currentStage = 0;
  int hitCount = 0;
  bool isActionPossible = true;
  int _attackKind = 1;
  float _attackInterval = 0;
  double _damage = 0;
  int _actionKind = 0;
  int _selectedAction = 0;

  // The frames shown and the animator speed, read by the desktop shell.
  int faceFrame = 0;
  float animationSpeed = 1;

  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  // The fought roster entry: the saved current opponent in training.
  int FoughtEntry() const;

  void OpponentReload(bool fromCheat);
  void AttackFun();
  void OpponentCounterAttack();
  void OpponentDefenseAttack();
  void WinFun();
  void OnOpponentDie();
  void SetIdleOnly(bool idleOnly);

 private:
  engine::Routine ActionRoutine();
  engine::Routine LaunchAttackWithWindUp();
  void OpponentAi();
  const OpponentBalancedData* Balanced() const;
};

}  // namespace game
