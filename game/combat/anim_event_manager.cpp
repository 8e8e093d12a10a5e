/*
 * Turns the named events of a fighter's animation clips into action flags, fight calls and
 * tutorial notifications. OnAnimationEvent takes AllFalse itself, then offers the name to
 * HandleFlagEvent; only a name that neither has used reaches the blow, reload and sound cases.
 * Flags pile up until AllFalse restores idle, while isWin lasts until ClearAll. The player and
 * opponent singletons may be absent, and their part is then left out.
 */
#include "game/combat/anim_event_manager.h"

#include "engine/anim/animator.h"
#include "engine/scene/node.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/presentation/audio_manager.h"

namespace game {

namespace {
// A missing GameManager counts as training too, so the reload events still work without one.
bool InTraining() {
  return GameManager::instance == nullptr || GameManager::instance->gameMode == 0;
}
}  // namespace

void AnimEventManager::OnAnimationEvent(std::string_view name) {
  PlayerController* player = PlayerController::Instance;
  OpponentManager* opponent = OpponentManager::instance;
  if (name == "AllFalse") {
    // Clears this fighter's flags only, whereas the right to act is given back to both below.
    AllFalse();
    // Both fighters may act again once either one's action has ended.
    if (player != nullptr) {
      if (player->playerAnim != nullptr) player->playerAnim->SetBool(triggers::ToIdle, false);
      player->isActionPossible = true;
    }
    if (opponent != nullptr) {
      // Takes back the ToIdle that the reload case below sets to true.
      if (opponent->OpponentAnim != nullptr) opponent->OpponentAnim->SetBool(triggers::ToIdle, false);
      opponent->isActionPossible = true;
    }
    return;
  }
  if (HandleFlagEvent(name)) return;
  if (name == "AttackFun") {
    if (IsPlayer()) {
      if (player != nullptr) player->DoAttack();
    } else if (opponent != nullptr) {
      opponent->AttackFun();
    }
  } else if (name == "OpponentReload" || name == "OpponentReloadErrorCheck") {
    if (opponent == nullptr || !InTraining()) return;
    // The checked variant reloads only a beaten opponent: at 5 hp it does nothing, at 0 it goes on
    // like OpponentReload, which does not look at hp.
    if (name == "OpponentReloadErrorCheck" && opponent->opponentHp > 0) return;
    // In this tutorial step the opponent is not reloaded here and listeners get false. In other
    // steps they get true, raised last so that they find the reload done.
    if (DataCtrl::CurrentTutorialStep == 3) {
      OnOpponentReload.Raise(false);
      return;
    }
    opponent->OpponentReload(false);
    if (opponent->OpponentAnim != nullptr) opponent->OpponentAnim->SetBool(triggers::ToIdle, true);
    OnOpponentReload.Raise(true);
  } else if (name == "FallDownSound") {
    // The thud of a fighter going down, on that fighter's own channel.
    if (AudioManager* audio = AudioManager::instance) {
      IsPlayer() ? audio->PlayPlayerEfx("FallDownEfx") : audio->PlayOpponentEfx("FallDownEfx");
    }
  }
}

bool AnimEventManager::HandleFlagEvent(std::string_view name) {
  struct FlagEvent {
    std::string_view name;
    bool AnimEventManager::*flag;
  };
  // Each row pairs an event name with a pointer to the member it sets, so one loop serves them all
  // and a further flag event needs only a row.
  static constexpr FlagEvent kFlags[] = {
      {"IsAttackTrue", &AnimEventManager::isAttack},
      {"IsCounterAttackTrue", &AnimEventManager::isCounterAttack},
      {"IsDefenseTrue", &AnimEventManager::isDefense},
      {"IsAvoidTrue", &AnimEventManager::isAvoid},
      {"IsRestTrue", &AnimEventManager::isRest},
      {"IsStunTrue", &AnimEventManager::isStun},
      {"IsWinTrue", &AnimEventManager::isWin},
      {"IsDefenseStunTrue", &AnimEventManager::isDefenseStun},
  };
  for (const FlagEvent& event : kFlags) {
    if (event.name == name) {
      // Flags set earlier stay: IsAttackTrue followed by IsStunTrue leaves both isAttack and
      // isStun true until AllFalse.
      this->*event.flag = true;
      isIdle = false;
      return true;
    }
  }
  // The notifications touch no flag, not even isIdle, but still answer true so that the caller
  // stops there.
  if (name == "HasInitAttack") {
    OnAttackInit.Raise();
    return true;
  }
  if (name == "HasInitDestabilisation") {
    OnOpponentDestabilised.Raise();
    return true;
  }
  return false;
}

void AnimEventManager::AllFalse() {
  isAttack = isCounterAttack = isDefense = isDefenseAttack = isAvoid = isRest = false;
  isStun = isDefenseStun = isExhausted = false;
  isIdle = true;
}

void AnimEventManager::ClearAll() {
  AllFalse();
  isWin = false;
}

bool AnimEventManager::IsPlayer() const {
  // Any other tag counts as the opponent, which decides whose attack runs and whose sound channel
  // is used.
  return node().tag() == "Player";
}

void AnimEventManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("isIdle", isIdle);
  inspector.Field("isAttack", isAttack);
  inspector.Field("isCounterAttack", isCounterAttack);
  inspector.Field("isDefense", isDefense);
  inspector.Field("isDefenseAttack", isDefenseAttack);
  inspector.Field("isAvoid", isAvoid);
  inspector.Field("isRest", isRest);
  inspector.Field("isWin", isWin);
  inspector.Field("isStun", isStun);
  inspector.Field("isDefenseStun", isDefenseStun);
  inspector.Field("isExhausted", isExhausted);
}

}  // namespace game
