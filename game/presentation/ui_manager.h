#pragma once
// The HUD: level and EXP bar, gold and gem counters with their plus-amount pop-ups, the player's hit-point
// and stamina bars, the opponent's (or the golden carriage's) name and bar with their white trailing bars,
// and the challenge button's text. It also keeps the screen awake and asks for 120 frames a second.

#include <array>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"

namespace engine {
class Image;
class Node;
class Slider;
class Text;
}  // namespace engine

namespace game {

class UIManager : public engine::Behaviour {
 public:
  static inline UIManager* instance = nullptr;
  static constexpr int kTargetFrameRate = 120;
  static constexpr double kPopUpSeconds = 1;

  UIManager();
  ~UIManager() override;

  // Scene references; any may be missing.
  engine::Text* LvText = nullptr;
  engine::Slider* ExpSlider = nullptr;
  engine::Text* ExpAddAmountText = nullptr;
  engine::Text* GoldText = nullptr;
  engine::Text* GoldAddAmountText = nullptr;
  engine::Text* GemText = nullptr;
  engine::Slider *PlayerHpSlider = nullptr, *PlayerHpWhiteBackSlider = nullptr;
  engine::Text* PlayerHpSldierText = nullptr;
  engine::Slider *PlayerStaminaSlider = nullptr, *PlayerStaminaWhiteBackSlider = nullptr;
  engine::Text* PlayerStaminaSldierText = nullptr;
  engine::Image* StaminaSliderFillColor = nullptr;
  engine::Text* OpponentNameText = nullptr;
  engine::Slider *OpponentHpSlider = nullptr, *OpponentHpWhiteBackSlider = nullptr;
  engine::Text* OpponentHpSliderText = nullptr;
  engine::Slider *GoldenCarriageHpSlider = nullptr, *GoldenCarriageHpWhiteBackSlider = nullptr;
  engine::Text* GoldenCarriageHpSliderText = nullptr;
  engine::Text* ChallengeBtnText = nullptr;
  engine::Image* ChallengeBtnImage = nullptr;
  std::string FightSprite = "button/fight", GiveUpSprite = "button/give_up";
  // The rewarded-ad buff badges, each with its fill, shown while its buff runs.
  engine::Node *AdsBuffx2Btn = nullptr, *AdsGoldExpBtn = nullptr;
  engine::Image *AdsBuffx2BtnSlider = nullptr, *AdsGoldExpBtnSlider = nullptr;
  // Buttons into panels that no manager owns (the boosters, the gem shop, the options) and the challenge
  // button's label: hidden with the menus while the tutorial runs.
  std::vector<engine::Node*> tutorialHiddenButtons;
  // The fight buttons that auto-touch takes over.
  engine::Node *DefenseBtnObj = nullptr, *AvoidBtnObj = nullptr;
  // Button images other screens share.
  std::string BtnYellow = "button/yellow", BtnWhite = "button/white", availableBtn = "button/blue",
              unavailableBtn = "button/grey", maxBtn = "button/max", selectedBtn = "button/selected";
  // Where flying rewards go, by kind: 0 the EXP bar, 1 the gold counter, 2 the gem counter.
  std::array<engine::Node*, 3> DestiPos{};

  engine::Color StaminaSliderOriginalColor = engine::Color::White();
  double maxExpValue = 0;
  std::string goldCarriageID = "gold_carriage", secID = "sec", giveUpID = "give_up", battleID = "battle";

  void Awake() override;
  void Start() override;
  void Update(float dt) override;

  void LvTextUpdate();
  void ExpSliderSetting();
  void ExpSliderUpdate();
  void UpdateGoldtext();
  void UpdateGemText();
  void UpdateTopUI();
  // Asks the screens with a bottom-menu button to refresh it.
  void UpdateBottomUI();
  void UpdateStaticUI();
  // The tutorial's layout hides the menus while `show` is true.
  void TutorialUISetupOnOff(bool show);
  void DefenseAvoidBtnOnOff();
  void UpdateAdsUiBtnSliderUpdate();
  // The buffs' length in seconds: 300, or 20 in a test build.
  static int AdsCoolTimeMax();
  void PlayerHpStaminaSliderUpdate();
  void UpdatePlayerHpSlider(float dt = 0);
  void OpponentHpSliderUpdate();
  void GoldUIOff();
  void ExpUIOff();
  void UpdateChallengeBtnText();
  // The stamina bar flashes black when an action lacks stamina and gets its colour back 0.1 s later.
  void StaminaFlash();
  void StaminaColorReset();

  // The scale of the EXP values on the bar at `level`: 1 below 100, then 1e-30 (single precision) per
  // full hundred levels.
  static double ExpScale(int level);

 private:
  void AddAmountTextScaleUpdate();
  void WhiteBackSliderUpdate(float dt);
};

}  // namespace game
