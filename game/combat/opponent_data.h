#pragma once
// The opponent roster: per entry its power, hit points, gold and EXP rewards, localized name and hand
// colour, and per stage of ten entries its name and colour. Built once when the game scene starts,
// before any fight, and never changed afterwards; a language change renames nobody until the next scene.

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"
#include "game/combat/roster_looks.h"

namespace engine {
class Node;
}

namespace game {

struct BalancingConfig;

class OpponentData : public engine::Behaviour {
 public:
  static inline OpponentData* instance = nullptr;

  // Roster sizes of the two layouts: entries in the roster and entries the ladder can reach.
  static constexpr int kClassicOpponentLimit = roster_looks::kClassicEntries,
                       kClassicAvailableOpponentLimit = 40;
  static constexpr int kNewOpponentLimit = 80, kNewAvailableOpponentLimit = 60;

  OpponentData();
  ~OpponentData() override;

  // Localization keys of the stage names, which are also the tier prefixes of the names.
  std::string villageID = "village";
  std::string colosseumID = "colosseum";
  std::string battlefieldID = "battlefield";
  std::string wildgroveID = "wild_grove";
  std::string cyborgID = "cyborg";
  std::string heroID = "hero";
  std::string evilID = "evil";
  std::string demonicID = "demonic";
  std::string cursedID = "cursed";
  std::string infernalID = "infernal";
  std::string stage61ID = "stage_6-1";
  std::string maxLevelID = "max_level";
  std::string basicPartnerID = "basic_training_partner";

  // The name key of each entry; the new layout extends it to 80 at start-up.
  std::vector<std::string> opponentNameIDList;

  // Scene objects of the fighters (looked after by the opponent manager).
  std::vector<engine::Node*> Opponent;

  std::vector<double> opponentPower;
  std::vector<double> opponentMaxHp;
  std::vector<double> opponentGoldReward;
  std::vector<double> opponentExpReward;

  int opponentLimit = 0;
  int availableOpponentLimit = 0;

  std::vector<std::string> opponentName;
  // Stage s holds entries 10s to 10s + 9; one entry per stage tab.
  std::vector<std::string> opponentStageName;
  std::vector<engine::Color> OpponentStageColor;
  // The slots the stage tabs are filled from.
  std::vector<std::string> stageName;
  std::vector<engine::Color> stageColor;
  // The hands' colour; in the new layout, from entry 40 on, the whole fighter's.
  std::vector<engine::Color> OpponentSkinColor;

  // Set on the scene object.
  engine::Color EvilSkinColor, DemonicSkinColor, CursedSkinColor, InfernalSkinColor;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  // The steps of the start-up, public so that a balancing change can be replayed on a built roster.
  // The roster numbers: entry 0 from the built-in start values (or the configuration's when balancing
  // is on), every later one grown by the configuration's multipliers.
  void DataSetting();
  void StageNameSetting();
  void NameSetting();
  void OpponentHandColorSetting();

  // The configuration the roster grows by: the balancing tool's, or the built-in values when the scene
  // has none (the tool has already logged that).
  static const BalancingConfig& GrowthConfig();

 private:
  void LayoutSetting();
};

}  // namespace game
