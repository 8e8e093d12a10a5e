#include "game/combat/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "game/combat/attack_button.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/fever_manager.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/parry_button.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/effects/camera_shake.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/rewards/tutorial_manager.h"

namespace game {
namespace {

// In a challenge most opponents carry a steel shield; these few guard with wood, as everyone in training.
bool SteelGuard(int entry) {
  if (!GameManager::InChallenge()) return false;
  static constexpr int kWooden[] = {0, 2, 3, 6, 8, 9, 20, 21, 23, 29};
  // An entry that is not in the list guards with steel: in a duel 6 gives false and 5 gives true.
  // The answer chooses the block sound and has no part in the damage.
  return std::find(std::begin(kWooden), std::end(kWooden), entry) == std::end(kWooden);
}

// The share of the player's blows that reaches a guarding opponent, as the challenge ladder sets it:
// all of it in training, half in a duel. Scenes built without the ladder keep the same shares.
double DefensePow() {
  if (ChallengeManager::instance != nullptr) return ChallengeManager::instance->defensePow;
  return GameManager::InChallenge() ? 0.5 : 1.0;
}

// A duel's blows count only in its fighting phase, and none while the ladder's panel is open.
bool ChallengeBlocksBlows() {
  // The open panel stops blows in training as well, while the two flags below count only in a
  // duel.
  if (ChallengeManager::PanelOpen()) return true;
  const ChallengeManager* ladder = ChallengeManager::instance;
  return GameManager::InChallenge() && ladder != nullptr && (ladder->isGiveUp || ladder->isChallengeFinish);
}

void AskForResult() {
  if (ChallengeManager::instance != nullptr) ChallengeManager::instance->ResultCheckInvoke();
}

// True while the fighter is in the middle of something. DoAction asks this after its
// counter-attack branches, since a counter has to be able to break off a dodge or a guard.
bool Busy(const AnimEventManager& f) {
  return f.isAttack || f.isCounterAttack || f.isDefense || f.isDefenseAttack || f.isAvoid || f.isRest ||
         f.isStun || f.isDefenseStun;
}

}  // namespace

PlayerController::PlayerController() {
  Instance = this;
}

PlayerController::~PlayerController() {
  // Cleared only if it still points here: a newer controller may have taken the pointer over
  // before this one is destroyed.
  if (Instance == this) Instance = nullptr;
}

void PlayerController::Start() {
  // The fight buttons open once the remote settings are known (or the settings' watchdog gives up).
  if (GameConfig::Instance != nullptr && !GameConfig::Instance->isInit) {
    Listen(GameConfig::Instance->OnConfigLoaded.Subscribe([this] { InitActionButtons(); }));
  } else {
    InitActionButtons();
  }
}

void PlayerController::InitActionButtons() {
  // Dropping the old subscriptions lets this run more than once. With two live handlers a single
  // click would ask for two actions.
  buttonSubscriptions_.clear();
  if (attackBtn != nullptr) {
    attackBtn->node().SetActive(true);
    buttonSubscriptions_.push_back(attackBtn->OnButtonClick.Subscribe([this] { OnAttackBtnClick(); }));
  }
  if (parryBtn != nullptr) {
    buttonSubscriptions_.push_back(parryBtn->OnButtonPressed.Subscribe([this] { OnDefenseBtnPressed(); }));
    buttonSubscriptions_.push_back(parryBtn->OnButtonReleased.Subscribe([this] { OnDefenseBtnReleased(); }));
  }
  if (clickScreen != nullptr) clickScreen->node().SetActive(false);
  if (avoidBtn != nullptr) avoidBtn->node().SetActive(false);
}

void PlayerController::Update(float dt) {
  if (_clickPow > 0) _clickPow -= dt;
  // The tutorial waits for the player's own taps; auto-touch would play its steps by itself.
  if (autoTouchEnabled && !TutorialManager::TutorialRunning()) DoAction(ActionType::Attack);
}

void PlayerController::PayStamina(double cost) {
  // An action may cost more than is left (a blow's cost grows with the power): the bar empties, and the
  // saved value never holds less than nothing, not even until the frame's regeneration step.
  DataCtrl::PlayerCurrentStamina = std::max(0.0, DataCtrl::PlayerCurrentStamina - cost);
}

void PlayerController::DoAction(ActionType kind) {
  const OpponentManager* opponent = OpponentManager::instance;
  PlayerData* stats = PlayerData::Instance;
  AnimEventManager* self = playerAnimEventManager;
  if (opponent == nullptr || stats == nullptr || self == nullptr) return;
  const AnimEventManager* other = opponent->OpponentAnimEventManager;
  if ((other != nullptr && other->isWin) || self->isWin || self->isExhausted) return;
  if ((GameManager::InChallenge() && ChallengeManager::Finished()) || ChallengeManager::PanelOpen()) return;
  if (_clickPow > 0 || !isActionPossible) return;
  // Started before the stamina check, so a refused press uses up the cool-down too and the message
  // cannot come back on the very next frame.
  _clickPow = kInputCoolDown;

  const bool fever = DataCtrl::IsFever;
  const double stamina = DataCtrl::PlayerCurrentStamina;
  // The cost table is indexed by the action's number, so it must keep the order of ActionType.
  // Auto-touch skips this check because it answers a lack of stamina by resting, not with a
  // message.
  if (!autoTouchEnabled && !fever && stamina < stats->staminaCost[static_cast<size_t>(kind)] &&
      stamina <= DataCtrl::PlayerMaxStamina) {
    // Message 42 ("not_enough_stamina"); the HUD also flashes its stamina bar.
    if (UIManager::instance != nullptr) UIManager::instance->StaminaFlash();
    MessageManager::Show(42);
    return;
  }

  if (kind == ActionType::Attack || kind == ActionType::Defense) {
    // A stunned opponent turns an attack or a guard press into a counter. This must come before
    // the Busy check, as the player may still be in the dodge that caused the opening; isAvoid is
    // cleared to end it. Testing isCounterAttack keeps one opening from starting a second counter.
    if (!self->isCounterAttack && other != nullptr && other->isStun) {
      self->isAvoid = false;
      self->isCounterAttack = true;
      isActionPossible = true;
      if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::CounterAttack[attackKind]);
      DailyMissionManager::Report("D_Counter_Attack", 1);
      return;
    }
    // The same opening after a guard: here the player's own guard is ended, and the animation
    // comes from the same set of triggers.
    if (!self->isDefenseAttack && other != nullptr && other->isDefenseStun) {
      self->isDefense = false;
      self->isDefenseAttack = true;
      isActionPossible = true;
      if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::CounterAttack[attackKind]);
      DailyMissionManager::Report("D_Counter_Attack", 1);
      return;
    }
  }
  if (Busy(*self)) return;
  if (autoTouchEnabled) {
    if (isActionPossible) {
      // Closed before the choice is made, so the next frame's call stops at the gate instead of
      // setting a second trigger.
      isActionPossible = false;
      PlayerAutoAction();
    }
    return;
  }
  if (playerAnim == nullptr || kind == ActionType::Rest) return;  // the buttons never ask for a rest
  // A guard or a dodge leaves the flag open; the cool-down and the busy flags hold back what
  // follows them.
  if (kind == ActionType::Attack) isActionPossible = false;
  StartAction(kind, fever);
}

// The animation of `kind`, with the stamina a guard or a dodge costs up front (a blow pays when it
// lands, and fever waives every cost).
void PlayerController::StartAction(ActionType kind, bool fever) {
  // Uses playerAnim without a check, so callers must have made sure it is set. They also compare
  // the stamina with the cost beforehand, as nothing is refused here.
  const PlayerData* stats = PlayerData::Instance;
  switch (kind) {
    case ActionType::Attack:
      playerAnim->SetTrigger(triggers::Attack[attackKind]);
      break;
    case ActionType::Defense:
      playerAnim->SetTrigger(triggers::Defense);
      if (!fever && stats != nullptr) PayStamina(stats->defenseCost);
      break;
    case ActionType::Avoid:
      playerAnim->SetTrigger(triggers::Avoid);
      if (!fever && stats != nullptr) PayStamina(stats->avoidCost);
      break;
    case ActionType::Rest:
      playerAnim->SetTrigger(triggers::Rest);
      break;
  }
}

void PlayerController::PlayerAutoAction() {
  const OpponentManager* opponent = OpponentManager::instance;
  const PlayerData* stats = PlayerData::Instance;
  if (opponent == nullptr || stats == nullptr || playerAnim == nullptr) return;
  // A fallen opponent gets no new action.
  if (opponent->opponentHp <= 0) return;
  const bool fever = DataCtrl::IsFever;
  engine::Random& random = engine().random();

  // Mostly attacks, with a breather now and then; fever never rests.
  ActionType choice = ActionType::Attack;
  // The roll gives 0 to 9, so 7, 8 and 9 mean a rest: three times in ten.
  if (random.Range(0, 10) >= 7 && !fever) choice = ActionType::Rest;
  // After taking hits it attacks back, or, the more hits the less likely, guards, dodges or rests.
  if (hitCount > 0) {
    const int b = random.Range(0, 10);
    choice = ActionType::Attack;
    // This second roll replaces the first choice altogether. With 3 hits taken, the rolls 4 to 9
    // lead to a reaction, six in ten; from 9 hits on none does. Each reaction takes one hit off
    // the count, so later ones become likelier again.
    if (hitCount < b) {
      static constexpr ActionType kReactions[] = {ActionType::Defense, ActionType::Avoid, ActionType::Rest};
      choice = kReactions[random.Range(0, 3)];
      --hitCount;
    }
  }
  // Placed after the rolls, so it overrules them: in gold mode there is a carriage to hit and
  // nothing to guard against.
  if (GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode)
    choice = ActionType::Attack;

  if (!fever) {
    const double stamina = DataCtrl::PlayerCurrentStamina;
    if (stamina < stats->staminaCost[static_cast<size_t>(choice)]) {
      // A dodge that is too dear becomes a guard if that can be paid. Say a dodge costs 20 and a
      // guard 10: stamina 15 guards, stamina 5 rests. Any other choice that cannot be paid turns
      // into a rest.
      if (choice == ActionType::Avoid && stamina >= stats->defenseCost) {
        choice = ActionType::Defense;
      } else {
        playerAnim->SetTrigger(triggers::Rest);
        return;
      }
    }
  }
  StartAction(choice, fever);
}

void PlayerController::OnDefenseBtnPressed() {
  const PlayerData* stats = PlayerData::Instance;
  // The guard does not pass through DoAction, so its cool-down and busy flags do not apply here.
  // Too little stamina ends the press without a message.
  if (stats == nullptr || DataCtrl::PlayerCurrentStamina < stats->defenseCost) return;
  if (playerAnimEventManager != nullptr && playerAnimEventManager->isExhausted) return;
  // A release just before this press must not drop the new guard: neither its trigger nor its delayed
  // reset of the block state may still fire.
  if (playerAnim != nullptr) playerAnim->ResetTrigger(triggers::DefenseHoldToIdle);
  CancelInvoke("ResetHold");
  // One guard routine at a time: two would both drain stamina and write state_ against each other.
  if (blockRoutine_ && IsRunning(blockRoutine_)) StopCoroutine(blockRoutine_);
  blockRoutine_ = StartCoroutine(BlockRoutine());
}

engine::Routine PlayerController::BlockRoutine() {
  if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::DefenseIdleToHold);
  // The window opens with the press itself and stays open through both waits below, so it lasts
  // the lead-in plus the configured duration. Without settings the lead-in alone remains.
  state_ = BlockState::ParryWindow;
  if (const PlayerData* stats = PlayerData::Instance) {
    DataCtrl::PlayerCurrentStamina = std::max(0.0, DataCtrl::PlayerCurrentStamina - stats->defenseCost);
  }
  co_await engine::WaitForSeconds(kGuardLeadIn);
  co_await engine::WaitForSeconds(GameConfig::Instance != nullptr ? GameConfig::Instance->parryWindowDuration
                                                                  : 0);
  state_ = BlockState::Blocking;
  while (state_ == BlockState::Blocking) {
    // The wait comes before the payment, so a guard dropped within its first second of blocking
    // costs no more than the price of raising it.
    co_await engine::WaitForSeconds(1);
    if (const PlayerData* stats = PlayerData::Instance) PayStamina(stats->blockCost);
    if (DataCtrl::PlayerCurrentStamina <= 0) {
      if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::DefenseHoldToIdle);
      // Out of stamina, the guard drops while the button is still held. No release has come to
      // reset the state, so the routine does it itself before it ends.
      state_ = BlockState::None;
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void PlayerController::OnDefenseBtnReleased() {
  // Stopping the routine ends the stamina drain at once, whichever phase it is in.
  if (blockRoutine_ && IsRunning(blockRoutine_)) StopCoroutine(blockRoutine_);
  // Likewise a press the animator has not taken up yet (the guard was still up from an earlier hold)
  // must not raise the guard again once it is lowered.
  if (playerAnim != nullptr) {
    playerAnim->ResetTrigger(triggers::DefenseIdleToHold);
    playerAnim->SetTrigger(triggers::DefenseHoldToIdle);
  }
  // The state is reset after a short delay, not at the release. The name has to match the one in
  // OnDefenseBtnPressed, which cancels this call when a new press comes first.
  Invoke("ResetHold", kReleaseResetDelay, [this] { ResetState(); });
}

void PlayerController::DoAttack() {
  OpponentManager* opponent = OpponentManager::instance;
  PlayerData* stats = PlayerData::Instance;
  AnimEventManager* self = playerAnimEventManager;
  if (opponent == nullptr || stats == nullptr || self == nullptr) return;
  AnimEventManager* other = opponent->OpponentAnimEventManager;
  if (ChallengeBlocksBlows()) return;

  if (DataCtrl::PlayerCurrentHp <= 0) {
    if (GameManager::InChallenge()) {
      if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::Lose);
      AskForResult();
    } else {
      self->isExhausted = true;
      if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::Exhausted);
    }
  } else {
    const int roll = engine().random().Range(1, 1001);
    const bool critical = probability >= roll;
    criticalPow = critical ? stats->appliedCriticalPower : 1;
    if (critical) {
      stats->criticalValue = PlayerData::kCriticalFaceSeconds;
      DailyMissionManager::Report("D_Critical_Damage", 1);
    }
    if (DataCtrl::CurrentTutorialStep == 0) {
      if (FeverManager::instance != nullptr) FeverManager::instance->IncrementFever();
      if (GoldModeManager::instance != nullptr) GoldModeManager::instance->AddGoldModeCount();
    }
    if (!DataCtrl::IsFever) PayStamina(stats->attackCost);

    const double power = stats->playerPowerSum;
    GoldModeManager* gold = GoldModeManager::instance;
    AudioManager* audio = AudioManager::instance;
    CameraShake* shake = CameraShake::instance;
    const float bonus = critical ? 0.1f : 0.0f;  // a critical shakes harder
    ObjectPoolingManager* effects = ObjectPoolingManager::instance;
    auto show = [effects, critical](double damage, int who, int kind) {
      if (effects != nullptr) effects->DamageTextSpawn(damage, who, kind, critical);
    };
    auto shakeBy = [shake, bonus](float CameraShake::*magnitude) {
      if (shake != nullptr) shake->CameraShaking(bonus + shake->*magnitude);
    };
    auto swing = [&] {
      if (audio != nullptr)
        audio->PlayOpponentEfx(engine().random().Range(0, 2) == 0 ? "SwingSwordEfx01" : "SwingSwordEfx02");
    };
    if (other != nullptr && other->isAvoid) {
      swing();
      opponent->hitCount = 0;
      if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::StunAvoid[attackKind]);
      opponent->OpponentCounterAttack();
    } else if (other != nullptr && other->isDefense) {
      opponent->hitCount = 0;
      const double damage = power * criticalPow * stats->defenseDamagePow * DefensePow();
      opponent->opponentHp -= damage;
      show(damage, ObjectPoolingManager::kWhoOpponent, ObjectPoolingManager::kKindBlocked);
      if (audio != nullptr)
        audio->PlayOpponentEfx(SteelGuard(opponent->FoughtEntry()) ? "Block_SteelEfx" : "Block_WoodEfx");
      if (opponent->opponentHp <= 0) {
        shakeBy(&CameraShake::defeatAttackShaking);
        WinFun();
      } else {
        if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::BlockDefense[attackKind]);
        shakeBy(&CameraShake::defenseShaking);
      }
      DailyMissionManager::Report("D_Deal_Damage", engine::RoundHalfEven(damage));
    } else if (gold != nullptr && gold->isGoldMode && !gold->CarriageStands()) {
      swing();  // the carriage was destroyed and has not come back yet: nothing to hit, nothing paid
    } else if (gold != nullptr && gold->isGoldMode) {
      // Every hit on the carriage pays the victory gold; the destroying one fifty times the mode's reward.
      const double damage = power * criticalPow;
      gold->goldenCarriageHp -= damage;
      show(damage, ObjectPoolingManager::kWhoCarriage, ObjectPoolingManager::kKindNormal);
      if (gold->goldenCarriageHp > 0) {
        EventsManager::GoldValueChanged(stats->goldRewardSum, "goldmode_attack");
        if (effects != nullptr) effects->GetGoldModeReward(0);
        if (audio != nullptr) audio->PlayOpponentEfx("Hit_WoodEfx");
      } else {
        EventsManager::GoldValueChanged(stats->goldModeRewardSum * 50, "goldmode_destroy");
        gold->GoldenCarriageDestoryFun();
        if (audio != nullptr) audio->PlayOpponentEfx("DestroyedCarriageEfx");
      }
      shakeBy(&CameraShake::attackShaking);
      DailyMissionManager::Report("D_Deal_Damage", engine::RoundHalfEven(damage));
    } else if (opponent->opponentHp > 0) {
      double damage = power * criticalPow;
      const bool counter = self->isCounterAttack;
      if (counter) {
        if (other != nullptr) other->isStun = false;
        damage = power * criticalPow * (stats->counterDamagePow + counterAttackBuff);
        // The tutorial's counter-attack always ends the fight, however strong the player is.
        if (DataCtrl::CurrentTutorialStep == static_cast<int>(TutorialStep::CounterAttack)) {
          damage = opponent->opponentHp;
        }
      }
      if (audio != nullptr) {
        audio->PlayOpponentHitEfx(counter                              ? "HitEfx03"
                                  : engine().random().Range(0, 2) == 0 ? "HitEfx01"
                                                                       : "HitEfx02");
      }
      opponent->opponentHp -= damage;
      show(damage, ObjectPoolingManager::kWhoOpponent,
           counter ? ObjectPoolingManager::kKindCounter : ObjectPoolingManager::kKindNormal);
      DailyMissionManager::Report("D_Deal_Damage", engine::RoundHalfEven(damage));
      if (opponent->opponentHp > 0) {
        opponent->hitValue = OpponentManager::kHitFaceSeconds;
        ++opponent->hitCount;
        opponent->OpponentBloodEffect();
        if (opponent->OpponentAnim != nullptr) opponent->OpponentAnim->SetTrigger(triggers::Hit);
        shakeBy(counter ? &CameraShake::counterAttackShaking : &CameraShake::attackShaking);
      } else {
        shakeBy(&CameraShake::defeatAttackShaking);
        WinFun();
      }
    } else {
      swing();  // the opponent is already down
    }
  }
  attackKind = engine().random().Range(1, 4);
}

void PlayerController::WinFun() {
  if (OpponentManager::instance != nullptr) OpponentManager::instance->OnOpponentDie();
  // Counted in both modes, before the paths part over the reward.
  DataCtrl::DestroyedOpponentSum = DataCtrl::DestroyedOpponentSum + 1;
  if (GameManager::InChallenge()) {
    // A duel pays through its result, not through the training's victory gold and pick-ups.
    if (playerAnim != nullptr) playerAnim->SetTrigger(triggers::Win);
    AskForResult();
  } else {
    if (const PlayerData* stats = PlayerData::Instance) {
      EventsManager::GoldValueChanged(stats->goldRewardSum, "opponent_defeat");
    }
    if (ObjectPoolingManager::instance != nullptr) ObjectPoolingManager::instance->GetObjectReward();
  }
  // One victory feeds two separate daily missions, in a duel as in training.
  DailyMissionManager::Report("D_Kill_Opponent", 1);
  DailyMissionManager::Report("D_Destroy_Enemies", 1);
}

void PlayerController::Inspect(engine::Inspector& inspector) const {
  inspector.Field("state", static_cast<int>(state_));
  inspector.Field("isActionPossible", isActionPossible);
  inspector.Field("attackKind", attackKind);
  inspector.Field("hitCount", hitCount);
  inspector.Field("clickPow", _clickPow);
  inspector.Field("autoTouchEnabled", autoTouchEnabled);
}

}  // namespace game
