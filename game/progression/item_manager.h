#pragma once
// The player's items: the catalogue of weapon and costume ranks and of the ten relics, the equipped
// weapon and costume, and the rules that change them (gacha gains, equip, combine, refine). Every count,
// level and equipped rank is read from the save store when asked and written at once; the manager
// keeps only the catalogue. The item screens show it and run its actions through here.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"
#include "game/core/saved_value.h"
#include "game/progression/costume_setting.h"
#include "game/progression/item_rank.h"
#include "game/progression/relic_setting.h"
#include "game/progression/weapon_setting.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

struct BalancingConfig;
class CostumeFrame;
class ItemPageTabs;
class RelicFrame;
class WeaponFrame;

class ItemManager : public engine::Behaviour {
 public:
  static inline ItemManager* Instance = nullptr;

  // Localization keys of the item panel.
  static constexpr std::string_view relicsCanRefinedID = "relics_can_be_refined";
  static constexpr std::string_view weaponID = "weapon";
  static constexpr std::string_view armorID = "armor";
  static constexpr std::string_view relicID = "relic";

  static constexpr int kCombineCost = 5;

  // What exists: one weapon and one costume setting per rank from E up to the highest rank offered,
  // without gaps, the relics 0 to 9 in order (the super-critical relic last), and the background colour
  // of each rank. Shipped in content/items.json and loaded once per run.
  struct Catalogue {
    static constexpr std::string_view kFile = "items.json";

    std::vector<WeaponSetting> weapons;
    std::vector<CostumeSetting> costumes;
    std::vector<RelicSetting> relics;
    std::array<engine::Color, kItemRankCount> rankColors;

    // Null with `error` naming the file when it is missing, not JSON, or breaks a rule of Check.
    static std::optional<Catalogue> Load(std::string& error);
    // `source` names the text in the error ("content file .../items.json").
    static std::optional<Catalogue> Parse(std::string_view text, std::string_view source, std::string& error);
    // Empty when the catalogue keeps the rules above, else the first rule it breaks.
    std::string Check() const;
  };

  enum class CombineResult {
    Combined,
    TooFewCopies,  // fewer than five copies: nothing changes (the screen plays the refusal sound)
    NoNextRank,    // the top rank of the catalogue, or a rank it does not hold: nothing is taken
  };
  enum class RefineResult {
    Refined,       // one copy used, level + 1 ("successful_refining")
    Failed,        // one copy used, same level ("failed_refining")
    MaxLevel,      // the relic has reached the player's level: nothing changes ("this_is_max_level")
    TooFewCopies,  // fewer than two copies: the last copy always stays (refusal sound)
  };

  // A catalogue that breaks the rules of Check is logged and replaced by a bare one (rank E of each
  // kind, relics 0 to 9, white backgrounds), so the game still runs. `balancing` is the configuration
  // that tunes the buffs; null reads the built-in values.
  explicit ItemManager(Catalogue catalogue, const BalancingConfig* balancing = nullptr);
  ~ItemManager() override;

  // Scene references of the item screens; any may be missing.
  engine::Node* itemPanel = nullptr;
  engine::Node* weaponPanel = nullptr;
  std::vector<WeaponFrame*> weaponFrames;
  engine::Node* costumePanel = nullptr;
  std::vector<CostumeFrame*> costumeFrames;
  engine::Node* relicPanel = nullptr;
  std::vector<RelicFrame*> relicFrames;
  engine::Text* relicPanelInfoText = nullptr;
  engine::Node* menuButton = nullptr;
  std::array<engine::Image*, 3> tabBtnImage{};
  std::array<engine::Text*, 3> tabBtnText{};
  std::string pressedTab = "item/tab_pressed", unpressedTab = "item/tab_unpressed";
  // Lit when a weapon (0) or a costume (1) rank can be combined; the third stays off.
  std::array<engine::Node*, 3> callIconItem{};
  engine::Color lvColor = engine::Color::White();
  // The pages of the weapon and costume lists.
  ItemPageTabs *weaponPages = nullptr, *costumePages = nullptr;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  // Start-up: the upgrade prices take the cost relic into account, and the item frames are set up.
  void ItemDataStart();

  // The item screens: open on the weapons, switch tabs (0 weapons, 1 costumes, 2 relics), refresh
  // every frame, the indicators and the stats that follow from the items.
  void Open();
  void TabChange(int num);
  void UpdateUI();
  void ItemCallIconCheck();
  void MenuButtonOnOff();

  // The equipped items. A stored rank outside the catalogue (an edited or old save) reads as the
  // nearest rank it holds; writing stores the setting's rank.
  WeaponSetting& CurrentWeapon();
  void SetCurrentWeapon(const WeaponSetting& setting);
  CostumeSetting& CurrentCostume();
  void SetCurrentCostume(const CostumeSetting& setting);
  // One rank above the equipped one; null when the top rank is equipped.
  WeaponSetting* NextWeapon();
  CostumeSetting* NextCostume();

  // The highest rank number of each kind, and the number of relics (a count, not an index).
  int WeaponMaxId() const { return static_cast<int>(weapons_.size()) - 1; }
  int CostumeMaxId() const { return static_cast<int>(costumes_.size()) - 1; }
  int RelicMaxId() const { return static_cast<int>(relics_.size()); }

  // The setting of that rank or relic; an id outside the catalogue logs a warning and reads as the
  // nearest one it holds.
  WeaponSetting& GetWeaponSettingByID(int weaponId);
  CostumeSetting& GetCostumeSettingByID(int costumeId);
  RelicSetting& GetRelicSettingByID(int relicId);

  // One more copy, from a gacha draw. The first copy of a relic unlocks it at level 1. An id outside
  // the catalogue logs a warning and grants nothing.
  void AddWeapon(int itemId);
  void AddCostume(int itemId);
  void AddRelic(int itemId);

  // The opaque background colour of a rank's frames and gacha tiles. A rank outside 0 to 29 logs a
  // warning and reads as the nearest rank.
  engine::Color GetColorByRank(int rank) const;

  // The frames' actions. Equipping the equipped item equips it again. A rank outside the catalogue logs
  // a warning and changes nothing.
  void EquipWeapon(int rank);
  void EquipCostume(int rank);
  // Five copies of `rank` become one of the next rank, which is equipped unless a higher rank is.
  CombineResult CombineWeapon(int rank);
  CombineResult CombineCostume(int rank);
  // Uses one spare copy for a chance (RefineChance) at the next level; rolls 1 to 100 from the game's
  // random source. A relic outside the catalogue logs a warning and changes nothing (TooFewCopies).
  RefineResult RefineRelic(int relicId);

  // The refining chance in percent at `level`: 50, less 5 per full hundred levels, 0 from 1000 on.
  static int RefineChance(int level);

 private:
  // Ranks 0 to 29 (GG); a catalogue with fewer frames clamps further when it is indexed.
  static constexpr SavedRange kRankRange{0, 29};
  static inline IntPref currentWeapon_{"currentWeapon", 0, kRankRange};
  static inline IntPref currentCostume_{"currentCostume", 0, kRankRange};

  std::vector<WeaponSetting> weapons_;
  std::vector<CostumeSetting> costumes_;
  std::vector<RelicSetting> relics_;
  std::array<engine::Color, kItemRankCount> rankColors_;
};

}  // namespace game
