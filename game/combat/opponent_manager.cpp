#include "game/combat/opponent_manager.h"

#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/balancing_tool.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/opponent_data.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/rewards/daily_mission_manager.h"

namespace game {
namespace {

// The share of the opponent's damage that reaches the player: half in training (a challenge is full).
double DamagePow() {
  return GameManager::instance != nullptr && GameManager::instance->gameMode == 1 ? 1.0 : 0.5;
}

}  // namespace

OpponentManager::OpponentManager() {
  instance = this;
}

OpponentManager::~OpponentManager() {
  if (instance == this) instance = nullptr;
}

int OpponentManager::FoughtEntry() const {
  return DataCtrl::CurrentOpponent;
}

const OpponentBalancedData* OpponentManager::Balanced() const {
  const GameConfig* config = GameConfig::Instance;
  const BalancingTool* tool = BalancingTool::Instance;
  if (config == nullptr || !config->useBalancing || tool == nullptr) return nullptr;
  if (tool->Config() == nullptr) return nullptr;
  const auto& datas = tool->Config()->opponentDatas;
  const int entry = FoughtEntry();
  return entry >= 0 && static_cast<size_t>(entry) < datas.size() ? &datas[static_cast<size_t>(entry)]
                                                                 : nullptr;
}

void OpponentManager::Start() {
  currentStage = DataCtrl::CurrentOpponent / 10;
  hitValue = 0;
  hitCount = 0;
  _attackKind = engine().random().Range(1, 4);
  isActionPossible = true;
  if (OpponentAnimEventManager != nullptr) OpponentAnimEventManager->ClearAll();
  StartCoroutine(ActionRoutine());
}

engine::Routine OpponentManager::ActionRoutine() {
  for (;;) {
    const bool challenge = GameManager::instance != nullptr && GameManager::instance->gameMode == 1;
    _attackInterval =
        OpponentDecision::AttackInterval(engine().random(), challenge, Balanced(), FoughtEntry());
    co_await engine::WaitForSeconds(_attackInterval);
    const AnimEventManager* self = OpponentAnimEventManager;
    const AnimEventManager* player = PlayerAnimEventManager;
    if (self == nullptr || player == nullptr) continue;
    const bool canAct =
        isActionPossible && !self->isWin && !player->isWin && opponentHp > 0 && !player->isExhausted;
    if (!canAct) continue;
    if (!self->isCounterAttack && player->isStun) {
      OpponentCounterAttack();
    } else if (!self->isDefenseAttack && player->isDefenseStun) {
      OpponentDefenseAttack();
    } else if (!self->isAttack && !self->isCounterAttack && !self->isDefense && !self->isAvoid &&
               !self->isRest && !self->isStun && !self->isDefenseStun) {
      isActionPossible = false;
      if (DataCtrl::OpponentOnlyIdle) {
        if (OpponentAnim != nullptr) OpponentAnim->SetBool(triggers::ToIdle, true);
      } else {
        OpponentAi();
      }
    }
  }
}

void OpponentManager::OpponentAi() {
  const OpponentBalancedData* balanced = Balanced();
  const OpponentAction action = OpponentDecision::Decide(
      engine().random(), OpponentDecision::WeightsOf(balanced), hitCount, DataCtrl::OpponentOnlyAttack);
  _selectedAction = static_cast<int>(action);
  if (action == OpponentAction::Attack) {
    StartCoroutine(LaunchAttackWithWindUp());
    return;
  }
  if (exclamationMark != nullptr) exclamationMark->SetActive(false);
  if (OpponentAnim == nullptr) return;
  OpponentAnim->SetTrigger(action == OpponentAction::Defense ? triggers::Defense
                           : action == OpponentAction::Avoid ? triggers::Avoid
                                                             : triggers::Rest);
}

engine::Routine OpponentManager::LaunchAttackWithWindUp() {
  if (exclamationMark != nullptr) exclamationMark->SetActive(true);
  if (blockBtnBackground != nullptr) blockBtnBackground->color = engine::Color::Bytes(255, 120, 90);
  const float windUp = GameConfig::Instance != nullptr ? GameConfig::Instance->windUpDuration : 0.5f;
  co_await engine::WaitForSeconds(windUp);
  if (!DataCtrl::TutorialDone) _attackKind = 1;
  if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::Attack[_attackKind]);
  co_await engine::WaitForSeconds(kWindUpHoldSeconds);
  if (exclamationMark != nullptr) exclamationMark->SetActive(false);
  if (blockBtnBackground != nullptr) blockBtnBackground->color = engine::Color::White();
}

void OpponentManager::OpponentCounterAttack() {
  if (opponentHp <= 0 || OpponentAnimEventManager == nullptr) return;
  OpponentAnimEventManager->isAvoid = false;
  OpponentAnimEventManager->isCounterAttack = true;
  isActionPossible = true;
  if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::CounterAttack[_attackKind]);
}

void OpponentManager::OpponentDefenseAttack() {
  if (opponentHp <= 0 || OpponentAnimEventManager == nullptr) return;
  OpponentAnimEventManager->isDefense = false;
  OpponentAnimEventManager->isDefenseAttack = true;
  isActionPossible = true;
  if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::CounterAttack[_attackKind]);
}

void OpponentManager::AttackFun() {
  AnimEventManager* player = PlayerAnimEventManager;
  PlayerData* stats = PlayerData::Instance;
  PlayerController* controller = PlayerController::Instance;
  if (player == nullptr || stats == nullptr) return;
  if (opponentHp <= 0) {
    if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::Lose);
  } else if (player->isAvoid) {
    if (controller != nullptr) controller->hitCount = 0;
    if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::StunAvoid[_attackKind]);
    DailyMissionManager::Report("D_Block_Hit", 1);
  } else if (player->isDefense && controller != nullptr &&
             controller->CurrentState() == PlayerController::BlockState::ParryWindow) {
    controller->hitCount = 0;
    if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::StunAvoid[3]);
    _damage = 0;
    DailyMissionManager::Report("D_Block_Hit", 1);
  } else if (player->isDefense) {
    if (controller != nullptr) controller->hitCount = 0;
    _damage = opponentPower * stats->defenseDamagePow * stats->defenseBuff * DamagePow();
    DataCtrl::PlayerCurrentHp = DataCtrl::PlayerCurrentHp - _damage;
    if (DataCtrl::PlayerCurrentHp <= 0) {
      WinFun();
    } else if (PlayerAnim != nullptr) {
      PlayerAnim->SetTrigger(triggers::BlockDefense[_attackKind]);
    }
  } else if (player->isExhausted) {
    return;  // the attack kind is not drawn again either
  } else if (DataCtrl::PlayerCurrentHp <= 0) {
    // a fighter already down takes nothing more
  } else {
    const bool counter = OpponentAnimEventManager != nullptr && OpponentAnimEventManager->isCounterAttack;
    if (counter) player->isStun = false;
    _damage = (counter ? opponentPower * stats->counterDamagePow : opponentPower) * DamagePow();
    DataCtrl::PlayerCurrentHp = DataCtrl::PlayerCurrentHp - _damage;
    if (DataCtrl::PlayerCurrentHp > 0) {
      stats->hitValue = PlayerData::kHitFaceSeconds;
      if (controller != nullptr) ++controller->hitCount;
      if (PlayerAnim != nullptr) PlayerAnim->SetTrigger(triggers::Hit);
    } else {
      WinFun();
    }
  }
  _attackKind = engine().random().Range(1, 4);
}

void OpponentManager::WinFun() {
  DataCtrl::PlayerCurrentHp = 0.0;
  if (GameManager::instance != nullptr && GameManager::instance->gameMode == 1) {
    if (PlayerAnim != nullptr) PlayerAnim->SetTrigger(triggers::Lose);
    if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::Win);
    return;
  }
  if (PlayerAnimEventManager != nullptr) PlayerAnimEventManager->isExhausted = true;
  if (PlayerAnim != nullptr) PlayerAnim->SetTrigger(triggers::Exhausted);
}

void OpponentManager::OnOpponentDie() {
  opponentHp = 0;
  if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::Lose);
}

void OpponentManager::OpponentReload(bool /*fromCheat*/) {
  if (OpponentAnimEventManager != nullptr) OpponentAnimEventManager->ClearAll();
  // A swing asked for during the death must not play out after the respawn without its wind-up.
  if (OpponentAnim != nullptr) {
    for (int kind = 1; kind <= 3; ++kind) OpponentAnim->ResetTrigger(triggers::Attack[kind]);
  }
  isActionPossible = true;
  hitValue = 0;
  const OpponentData* roster = OpponentData::instance;
  const int entry = FoughtEntry();
  if (roster != nullptr && entry >= 0 && static_cast<size_t>(entry) < roster->opponentPower.size()) {
    opponentPower = roster->opponentPower[static_cast<size_t>(entry)];
    opponentHp = opponentMaxHp = roster->opponentMaxHp[static_cast<size_t>(entry)];
  }
  hitCount = 0;
}

void OpponentManager::SetIdleOnly(bool idleOnly) {
  DataCtrl::OpponentOnlyIdle = idleOnly;
}

void OpponentManager::Update(float dt) {
  const AnimEventManager* self = OpponentAnimEventManager;
  const bool attacking = self != nullptr &&
                         (self->isAttack || self->isCounterAttack || self->isDefenseAttack) &&
                         !self->isStun && !self->isDefenseStun;
  animationSpeed = attacking ? 1.0f + 0.005f * static_cast<float>(FoughtEntry()) : 1.0f;
  if (OpponentAnim != nullptr) OpponentAnim->speed = animationSpeed;

  if (hitValue > 0) hitValue -= dt;
  const bool won = self != nullptr && self->isWin;
  const bool stunned = self != nullptr && (self->isStun || self->isDefenseStun);
  const int entry = FoughtEntry();
  if (entry >= 30 && entry <= 39) {
    const int j = entry % 10;
    faceFrame = (opponentHp <= 0 || hitValue > 0) && !won ? 32 + j : stunned && !won ? 22 + j : 12 + j;
  } else {
    const double share = opponentMaxHp > 0 ? opponentHp / opponentMaxHp : 0;
    faceFrame = won               ? 7
                : opponentHp <= 0 ? 8
                : hitValue > 0    ? 6
                : stunned         ? 11
                : share >= 0.75   ? 0
                : share >= 0.5    ? 1
                : share >= 0.25   ? 2
                                  : 3;
  }
}

void OpponentManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("entry", FoughtEntry());
  inspector.Field("opponentPower", opponentPower);
  inspector.Field("opponentHp", opponentHp);
  inspector.Field("opponentMaxHp", opponentMaxHp);
  inspector.Field("isActionPossible", isActionPossible);
  inspector.Field("attackInterval", _attackInterval);
  inspector.Field("selectedAction", _selectedAction);
  inspector.Field("hitCount", hitCount);
  inspector.Field("faceFrame", faceFrame);
}

}  // namespace game
