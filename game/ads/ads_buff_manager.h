#pragma once
// The boosters: a random gem gift, auto-touch and two five-minute buffs (double ability, double gold
// and EXP), each with free uses per calendar day and, once those are gone, a rewarded video. It counts
// the running buffs down once a second (also across restarts, through the saved remaining times) and
// holds the multipliers the player's stats read.

#include <array>
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/text/date_time.h"
#include "engine/ui/color.h"
#include "game/ads/ad_placement.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class AdsBuffManager : public engine::Behaviour {
 public:
  static inline AdsBuffManager* Instance = nullptr;
  static constexpr int kRandomGemDailyMax = 3;
  static constexpr int kRows = 4;  // random gem, auto-touch, double ability, double gold and EXP

  AdsBuffManager();
  ~AdsBuffManager() override;

  int adsCoolTimeMax = 300;
  int adsAbilityBuff = 1;
  int adsGoldExpBuff = 1;
  int adsGem = 0;
  std::string watchAdsID = "watch_ads", appliedID = "applied", freeID = "free", boostersID = "boosters",
              claimedID = "claimed";

  // Scene references, one of each per row (placements 1 to 4); any may be missing.
  struct Row {
    engine::Text* nameText = nullptr;
    engine::Text* infoText = nullptr;
    engine::Button* button = nullptr;
    engine::Text* buttonText = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::Node* videoIcon = nullptr;
  };
  std::array<Row, kRows> rows;
  std::array<std::string, kRows> rowNameIDs, rowInfoIDs;
  engine::Text* titleText = nullptr;
  // The panel the rows lie on: they are written only while it is shown.
  engine::Node* boosterPanel = nullptr;
  engine::Node* menuButton = nullptr;
  // The in-fight auto-touch button.
  engine::Button* autoTouchBtn = nullptr;
  engine::Image *autoTouchImage = nullptr, *autoTouchFillImage = nullptr;
  engine::Node *autoTouchLock = nullptr, *autoTouchRoot = nullptr;
  std::string onBtnSprite = "button/yellow", applyBtnSprite = "button/grey";

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) const override;

  // Whether auto-touch plays now (the player controller's flag).
  bool autoTouchEnabled() const;
  // The in-fight switch as the player set it. The tutorial holds auto-touch off while it runs and hands
  // it back at its end: meanwhile the switch is what it will hand back.
  bool AutoTouchSwitch() const;
  // Sets the switch and redraws the in-fight button (no sound: the button's tap adds that).
  void SetAutoTouch(bool on);
  void CheckNewDay();
  void OnBtnClick(AdPlacement adPlacement);
  // Pays a booster.
  void ApplyAdResult(AdPlacement adPlacement);
  void AutoTouchOnOff();
  void UpdateAutoTouchButtonUI();
  void UpdateUI();
  void MenuButtonOnOff(bool show);
  void TurnOffSound();
  void CheckUnlockAutoTouch(int level);
  // One second of the count-downs (the routine's step).
  void CoolTimeStep();

 private:
  engine::Routine AdsCoolTime();
  void Refuse();
  void RestoreFreeUses();
  // A new local date while the game runs restores the day's free uses.
  void CheckDateTurned();
  void UpdateBuffRow(Row& row, int freeCount, int remaining);
  void Recompute();

  bool panelShown_ = false;
  engine::DateTime today_;  // the local date whose free uses are on offer
};

}  // namespace game
