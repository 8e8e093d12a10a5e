#pragma once
// Gold mode: every landed blow fills a gauge to 300; with a full gauge the player may call the golden
// carriage, whose every hit pays the victory gold and whose destruction pays fifty times the gold-mode
// reward, while the gauge drains over twenty seconds. The gauge lives in the save.

#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Node;
class Slider;
}  // namespace engine

namespace game {

class GoldModeManager : public engine::Behaviour {
 public:
  static inline GoldModeManager* instance = nullptr;
  static constexpr float kDrainStep = 0.05f;  // seconds between drains
  static constexpr double kCarriageReturnSeconds = 0.5;

  GoldModeManager();
  ~GoldModeManager() override;

  // Scene references; any may be missing.
  engine::Node* menuButton = nullptr;
  engine::Node* GoldenCarriage = nullptr;
  engine::Node* OpponentObj = nullptr;
  engine::Node* PlayerObj = nullptr;
  engine::Node* OpponentHpSliderObj = nullptr;
  engine::Image* GoldModeBtnImage = nullptr;
  engine::Node* GoldModeTimeSliderObj = nullptr;
  engine::Node* GoldModeHpSliderObj = nullptr;
  engine::Slider* GoldModeTimeSlider = nullptr;  // the gauge draining while gold mode runs

  engine::Vec3 PlayerOriginalPos{}, OpponentOriginalPos{}, PlayerGoldModePos{}, OpponentGoldModePos{};
  double goldenCarriageMaxHp = 0, goldenCarriageHp = 0;
  int goldModMaxCount = 300;
  bool isGoldMode = false;

  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  void AddGoldModeCount();
  void GoldModeBtn();
  void GoldenCarriageDestoryFun();
  void MenuButtonOnOff(bool show);

 private:
  engine::Routine DrainRoutine();
  void EndGoldMode();
};

}  // namespace game
