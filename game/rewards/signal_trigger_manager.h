#pragma once
// The signal cues' evaluator: it computes the five progress conditions (upgrade levels, the first
// challenge win, the gap between the costume and weapon gacha levels) whenever one may have changed and
// hands each new status to every receiver of the scene.

#include <array>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"
#include "game/rewards/event_triggers.h"

namespace game {

class SignalTriggerManager : public engine::Behaviour {
 public:
  static inline SignalTriggerManager* Instance = nullptr;

  SignalTriggerManager();
  ~SignalTriggerManager() override;

  int UpgradesLevelThreshold = 5;
  int FirstChallengeWin = 2;
  int HighestUnlockedCostumeWeapon = 2;

  // One notification per condition, with the condition and its status.
  std::array<engine::Event<EventTriggers, bool>, kEventTriggerCount> notifications;

  void Awake() override;
  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  bool Compute(EventTriggers condition) const;
  void Evaluate(EventTriggers condition);
  void EvaluateAll();
  void RaiseCondition(EventTriggers condition, bool status);
  bool Status(EventTriggers condition) const { return status_[static_cast<size_t>(condition)]; }

 private:
  void ReadSettings();

  std::array<bool, kEventTriggerCount> status_{};
  engine::Subscription configLoaded_;
};

}  // namespace game
