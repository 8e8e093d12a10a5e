#pragma once
// The player's fighter: turns the ATTACK taps, the held PARRY button and the auto-touch play into
// actions, resolves the player's blow when it lands (criticals, counter-attacks, blows against a
// defending or dodging opponent) and the victory with its gold. Refusals are silent except for lack of
// stamina.

#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "game/combat/anim_event_manager.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace game {

class AttackButton;
class ParryButton;

class PlayerController : public engine::Behaviour {
 public:
  enum class BlockState { None = 0, ParryWindow = 1, Blocking = 2 };

  static inline PlayerController* Instance = nullptr;
  static constexpr float kInputCoolDown = 0.1f;
  static constexpr double kGuardLeadIn = 0.5;
  static constexpr double kReleaseResetDelay = 0.3;

  PlayerController();
  ~PlayerController() override;

  // Scene references.
  engine::Animator* playerAnim = nullptr;
  AnimEventManager* playerAnimEventManager = nullptr;
  AttackButton* attackBtn = nullptr;
  ParryButton* parryBtn = nullptr;
  engine::Button* clickScreen = nullptr;  // hidden at start-up; optional
  engine::Button* avoidBtn = nullptr;     // hidden at start-up; optional

  // The auto-touch buff plays for the player while this is on: an action every frame the fighter is
  // free, without the stamina check of a tap. Switched by the rewarded-ad buffs.
  bool autoTouchEnabled = false;

  bool isActionPossible = true;
  float counterAttackBuff = 0;  // relic 6, set by the player stats
  int probability = 10;         // critical chance in tenths of a percent, set by the player stats
  int attackKind = 1;
  int hitCount = 0;
  double criticalPow = 1;
  float _clickPow = 0;

  BlockState CurrentState() const { return state_; }
  void ResetState() { state_ = BlockState::None; }

  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  void InitActionButtons();
  void OnAttackBtnClick() { DoAction(ActionType::Attack); }
  void OnDefenseBtnPressed();
  void OnDefenseBtnReleased();
  void DoAction(ActionType kind);
  void PlayerAutoAction();
  void DoAttack();
  void WinFun();

 private:
  engine::Routine BlockRoutine();
  void StartAction(ActionType kind, bool fever);
  void PayStamina(double cost);

  BlockState state_ = BlockState::None;
  engine::RoutineHandle blockRoutine_{};
  std::vector<engine::Subscription> buttonSubscriptions_;
};

}  // namespace game
