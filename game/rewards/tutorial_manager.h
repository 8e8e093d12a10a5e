#pragma once
// The first-fight tutorial: on a new player's first fight it teaches attack, parry and counter-attack,
// freezing the opponent's animation at the right moments and pointing at the button to press. The step
// is saved; leaving the scene in the middle marks the tutorial done, so nobody sees it twice.

#include <vector>

#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "game/rewards/tutorial_step.h"

namespace engine {
class Node;
}

namespace game {

class AnimEventManager;
class AttackButton;
class ParryButton;

class TutorialManager : public engine::Behaviour {
 public:
  static inline TutorialManager* instance = nullptr;
  // The attack hint comes back this long after a tap, unless the opponent is nearly down.
  static constexpr double kHintDelay = 1.5;
  static constexpr double kHintHpShare = 0.1;
  static constexpr double kVictorySeconds = 2;
  static constexpr int kMaxStartExp = 10;

  TutorialManager();
  ~TutorialManager() override;

  // Scene references.
  AttackButton* attackBtn = nullptr;
  ParryButton* parryBtn = nullptr;
  AnimEventManager* opponentAnimEvent = nullptr;
  engine::Node* winText = nullptr;

  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) const override;

  // Whether a new player's first fight should teach the inputs now.
  static bool MayStart();
  // True from StartTutorial to EndTutorial: the menus stay hidden and auto-touch stays off meanwhile.
  static bool TutorialRunning();

  // Auto-touch as it comes back when the tutorial ends; the in-fight switch sets it meanwhile.
  bool AutoTouchAfter() const { return autoTouchBefore_; }
  void SetAutoTouchAfter(bool on) { autoTouchBefore_ = on; }

  void StartTutorial();
  void EndTutorial();
  TutorialStep Step() const;

  // The handlers, public so that tests can drive a step without playing the fight up to it.
  void OnAttackClick();
  void OnParryClick();
  void OnAttackInit();
  void OnOpponentDestabilised();
  void OnOpponentReload(bool reloading);

 private:
  void SetStep(TutorialStep step);
  void SetOpponentSpeed(float speed);
  void ShowVictoryText();
  engine::Routine AttackHintRoutine();
  void StopHintTimer();

  bool running_ = false;
  bool autoTouchBefore_ = false;
  engine::RoutineHandle hintTimer_{};
  std::vector<engine::Subscription> tutorialSubscriptions_;
  engine::Subscription configLoaded_;
};

}  // namespace game
