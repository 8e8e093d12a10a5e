#pragma once
// One fighter's action flags, set and cleared by its animation clips through named events, and the
// events the tutorial listens to. The fight reads these flags to know what a fighter is doing; the clip
// events are the only writers, so the flags always match what the player sees.

#include <string_view>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace game {

enum class ActionType { Attack = 0, Defense = 1, Avoid = 2, Rest = 3 };

class AnimEventManager : public engine::Behaviour {
 public:
  bool isIdle = true;
  bool isAttack = false;
  bool isCounterAttack = false;
  bool isDefense = false;
  bool isDefenseAttack = false;
  bool isAvoid = false;
  bool isRest = false;
  bool isWin = false;
  bool isStun = false;
  bool isDefenseStun = false;
  bool isExhausted = false;

  engine::Event<> OnAttackInit;
  engine::Event<bool> OnOpponentReload;
  engine::Event<> OnOpponentDestabilised;

  // A clip event of this fighter's animator, by name: the flags, the end of an action, the landing blow,
  // the respawn at the end of the death clip and the tutorial's notifications.
  void OnAnimationEvent(std::string_view name);
  // The flag and notification events alone; answers whether `name` was one of them.
  bool HandleFlagEvent(std::string_view name);

  // The end of an action: every flag but isWin cleared, idle again.
  void AllFalse();
  // Every flag cleared, isWin too (a fighter reloaded for a new fight).
  void ClearAll();

  bool IsPlayer() const;
  void Inspect(engine::Inspector& inspector) const override;
};

}  // namespace game
