#pragma once
// Fever: every landed blow fills a gauge to 200; a full gauge starts ten seconds of stronger, faster,
// free blows with their own music and a blinking gauge. The gauge lives in the save, so it survives a
// restart (fever itself does not: a full gauge comes back at 195).

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"

namespace engine {
class Image;
class Node;
class Slider;
}  // namespace engine

namespace game {

class FeverManager : public engine::Behaviour {
 public:
  static inline FeverManager* instance = nullptr;
  static constexpr int maxCount = 200;
  static constexpr int duration = 10;            // seconds
  static constexpr float effectInterval = 0.1f;  // seconds between blinks
  static constexpr float kRestartCount = 195;

  FeverManager();
  ~FeverManager() override;

  // Scene references; any may be missing.
  engine::Slider* slider = nullptr;  // the fever bar, shown with the banner
  engine::Image* sliderFill = nullptr;
  engine::Image* effectImage = nullptr;
  engine::Image* radialFiller = nullptr;
  engine::Image* verticalFiller = nullptr;
  engine::Node* normalAttackSprite = nullptr;
  engine::Node* feverFX = nullptr;
  engine::Node* feverFX2 = nullptr;
  std::string effectSprites[2] = {"fever/banner_0", "fever/banner_1"};
  engine::Color baseColor{0.5882353f, 0.20392157f, 1, 1};

  static bool IsFever();
  static void SetFever(bool on);

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  void IncrementFever();
  void StopFever();
  void UpdateFeverFiller();

 private:
  void StartFeverMode();
  engine::Routine BlinkRoutine();

  bool timerRunning_ = false;
  double elapsed_ = 0;  // seconds of the running fever
  engine::RoutineHandle blink_{};
};

}  // namespace game
