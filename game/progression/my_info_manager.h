#pragma once
// The player info panel: the training ground reached, total attack power, the critical hit of the tier
// the player fights at, hit points, stamina, the gold and EXP multipliers, the weapon and costume worn
// and every relic's level. Refreshed every frame while the panel is open.

#include <array>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "game/progression/relic_setting.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class ItemInfoFrame;
class RelicInfoFrame;

class MyInfoManager : public engine::Behaviour {
 public:
  static inline MyInfoManager* Instance = nullptr;

  static constexpr std::string_view trainingGroundID = "training_ground";
  static constexpr std::string_view expAcquisitionID = "exp_acquisition";
  static constexpr std::string_view goldAcquisitionID = "gold_acquisition";
  // Rows of the older language table the lines are labelled with.
  static constexpr size_t kTrainingGroundRow = 302, kExpGainRow = 21, kGoldGainRow = 20;

  MyInfoManager();
  ~MyInfoManager() override;

  // Scene references; any may be missing.
  engine::Node* infoPanel = nullptr;
  engine::Text* InfoText = nullptr;
  engine::Node* menuButton = nullptr;
  std::array<ItemInfoFrame*, 2> itemInfoFrames{};  // 0 the weapon, 1 the costume
  std::array<RelicInfoFrame*, RelicSetting::kRelicCount> relicInfoFrames{};
  engine::Text *trainingGroundLv = nullptr, *powerLv = nullptr, *critPowLv = nullptr, *critProbaLv = nullptr,
               *maxHpLv = nullptr, *maxStamlv = nullptr, *expBuff = nullptr, *goldBuff = nullptr;

  // The current critical tier's labels and values.
  std::string criticalPowerString, criticalProbabilityString;
  float criticalPower = 0;
  float criticalProbability = 0;

  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  void UpdatePanel();
  void MenuButtonOnOff(bool show);

 private:
  void CriticalTier();
};

}  // namespace game
