#pragma once
// The random boxes: packs of weapons, costumes and relics bought with gems, and one free single draw
// per box after a rewarded video, five minutes apart. Weapon and costume boxes have a level that rises
// with the items drawn for gems and shifts the whole rank table up. Draws come from the game's seeded
// random source, so a seed replays them; the results show as a grid of tiles that reveal themselves,
// and the last purchase can be repeated from there.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "game/ads/ad_placement.h"
#include "game/progression/gacha_type.h"

namespace engine {
class Button;
class GridLayout;
class Node;
class Slider;
class Text;
}  // namespace engine

namespace game {

class GachaButton;
class GachaItemFrame;

class GachaManager : public engine::Behaviour {
 public:
  static inline GachaManager* Instance = nullptr;
  // Raised once after every purchase (for a video draw: once the video was watched).
  static inline engine::Event<> gachaPurchased;

  static constexpr int kMaxGachaLevel = 18;
  static constexpr int kRollMax = 1000;  // a weapon or costume roll is 1 to 1000
  static constexpr int kCertain = 1000;  // critical probability in tenths of a percent

  static constexpr std::string_view weaponBoxID = "weapon_box";
  static constexpr std::string_view armorBoxID = "armor_box";
  static constexpr std::string_view relicBoxID = "relic_box";
  static constexpr std::string_view weaponBoxProbability = "weapon_box_prob";
  static constexpr std::string_view armorBoxProbabilityID = "armor_box_prob";
  static constexpr std::string_view theHigherGachaLevelID = "the_higher_the_gacha_level";
  static constexpr std::string_view okID = "ok";
  // What the gauge of a box at the top level says instead of its count.
  static constexpr std::string_view maxLevelID = "max_level";

  GachaManager();
  ~GachaManager() override;

  // Scene references; any may be missing.
  engine::Node* menuButton = nullptr;
  engine::Node* GachaProbabilityPanel = nullptr;
  engine::Text* GachaProbabilityInfoText01 = nullptr;
  engine::Text* GachaProbabilityInfoText02 = nullptr;
  engine::Text* GachaProbabilityPanelOffBtnText = nullptr;
  engine::Node* LvSliderObj = nullptr;
  engine::Node* gachaPanel = nullptr;
  // Every buy button that buys through this manager: the gacha panel's and the shop's.
  std::vector<GachaButton*> gachaButtons;
  // Makes one result tile inside the grid.
  std::function<GachaItemFrame&(engine::Node& grid)> itemFrameTemplate;
  engine::Button* closeBtn = nullptr;
  engine::Text *weaponGachaName = nullptr, *costumeGachaName = nullptr, *relicGachaName = nullptr;
  int adsGachaMaxCoolTime = 300;
  engine::Slider* LvSliderWeapon = nullptr;
  engine::Text* CurrentWeaponLvText = nullptr;
  engine::Slider* LvSliderCostume = nullptr;
  engine::Text* CurrentCostumeLvText = nullptr;
  // Beside each gauge, how far it has filled ("10/700"), so the next level reads at a glance.
  engine::Text *WeaponGaugeCountText = nullptr, *CostumeGaugeCountText = nullptr;
  engine::Node* gachaResultPanel = nullptr;
  engine::Text* relaunchBtnText = nullptr;
  engine::GridLayout* itemFrameContainerGrid = nullptr;
  engine::Button* okBtn = nullptr;
  engine::Button* relaunchBtn = nullptr;
  // The cell size of the result grid before a pack's scale.
  float tileSize = 80;
  // The attribution service's event token of a gem purchase, by box type (attribution settings; an
  // empty token sends nothing).
  std::array<std::string, kGachaTypeCount> attributionEventTokens;

  // The last purchase, for the relaunch.
  GachaType currentGachaType = GachaType::Weapon;
  int currentGachaAmount = 0;
  int _currentGachaCost = 0;

  // The odds panel's state.
  std::string gachaKindString;
  int gachaLv = 1;
  int gachaSum = 0;
  std::array<std::string, 7> grade;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  void OpenPanel();
  void ClosePanel();
  // Every button, the box names and both gauges.
  void UpdateUI();
  void OnGachaButtonClicked(GachaType gachaType, int gachaAmount, bool isRv, int cost);
  void OnRelaunchBtnClicked();
  void CloseGachaResultPanel();
  // 0 the weapon box, 1 the costume box.
  void GachaProbabilityPanelOnOff(int num);
  void GachaProbabilityPanelOff();
  // The odds overlay goes away (silently, with its panel) and the level gauges come back.
  void CloseProbabilityPanel();
  void LvSliderOnOff();
  void MenuButtonOnOff();
  // The free draw a completed video pays for.
  void AdsGachaResult(AdPlacement adPlacement);
  void ShowGachaResults(GachaType type, int amount);

  // Whether the buy buttons are held back now: results on screen, or a video playing.
  bool PurchaseLocked() const;

  // The level of a box with `sum` items drawn: 1 below 300, 2 below 1000, 3 below 2000, then one per
  // thousand up to 17 below 16000, 18 from there (test builds: 120 per level).
  int GachaLevel(int sum) const;
  // The rank tier of a roll from 1 to 1000: 0 for 1-470, 1 to 800, 2 to 920, 3 to 980, 4 to 995, 5 above.
  static int TierOfRoll(int roll);
  // One weapon or costume draw at `level`: the tier plus level - 1, never above `topRank`.
  int DrawRank(int level, int topRank);
  // One relic draw: any relic, the super-critical one only once critical probability is certain.
  int DrawRelic();
  // Seconds left before the box's next free draw.
  static int CoolDown(GachaType type);
  const std::array<int, kMaxGachaLevel>& thresholds() const { return _gachaLevelThresholds; }
  // The tiles of the last results, in draw order.
  const std::vector<GachaItemFrame*>& resultTiles() const { return tiles_; }
  int purchaseCount() const { return purchases_; }

 private:
  // The odds overlay's texts for the box it shows (0 weapon, 1 costume), in the current language.
  void FillProbabilityPanel();
  int oddsBox_ = 0;
  void BuildThresholds();
  void RecomputeLevels();
  void UpdateGauges();
  void UpdateGauge(engine::Slider* slider, engine::Text* levelText, engine::Text* countText, int sum) const;
  void RefreshButtons();
  void RefreshVideoButtons(GachaType type);
  void SetButtonsInteractable(bool interactable);
  void Purchased();
  void DrawFromVideo(GachaType type, int amount);
  engine::Routine CoolTimeRoutine();

  std::array<int, kMaxGachaLevel> _gachaLevelThresholds{};
  std::vector<GachaItemFrame*> tiles_;
  bool videoPlaying_ = false;
  int purchases_ = 0;
  // Handed to a video's completion, which may come after this scene is gone.
  std::shared_ptr<GachaManager*> self_ = std::make_shared<GachaManager*>(this);
};

}  // namespace game
