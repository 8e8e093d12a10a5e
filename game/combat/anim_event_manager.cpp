#include "game/combat/anim_event_manager.h"

#include "engine/scene/node.h"

namespace game {

bool AnimEventManager::HandleFlagEvent(std::string_view name) {
  struct FlagEvent {
    std::string_view name;
    bool AnimEventManager::*flag;
  };
  static constexpr FlagEvent kFlags[] = {
      {"IsAttackTrue", &AnimEventManager::isAttack},   {"IsCounterAttackTrue", &AnimEventManager::isCounterAttack},
      {"IsDefenseTrue", &AnimEventManager::isDefense}, {"IsAvoidTrue", &AnimEventManager::isAvoid},
      {"IsRestTrue", &AnimEventManager::isRest},       {"IsStunTrue", &AnimEventManager::isStun},
      {"IsWinTrue", &AnimEventManager::isWin},         {"IsDefenseStunTrue", &AnimEventManager::isDefenseStun},
  };
  for (const FlagEvent& event : kFlags) {
    if (event.name == name) {
      this->*event.flag = true;
      isIdle = false;
      return true;
    }
  }
  if (name == "AllFalse") {
    AllFalse();
    return true;
  }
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

bool AnimEventManager::IsPlayer() const { return node().tag() == "Player"; }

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
