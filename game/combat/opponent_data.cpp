/*
 * Builds the opponent roster at scene start as parallel lists indexed by roster entry, plus
 * shorter lists indexed by stage. Start first picks the layout and sizes the lists, then fills
 * numbers, stage names, entry names and hand colours, and only then refreshes the managers that
 * are present. The fill steps share opponentLimit and the list sizes, so they depend on the layout
 * step having run. Numbers grow entry by entry from entry 0, while names pass from localization
 * keys to text and then gain tier words.
 */
#include "game/combat/opponent_data.h"

#include <algorithm>
#include <array>

#include "game/combat/balancing_config.h"
#include "game/combat/balancing_tool.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_data.h"
#include "game/combat/roster_looks.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/ui_manager.h"

namespace game {
namespace {

// The start values of the first opponent when balancing is off.
constexpr double kFirstPower = 1, kFirstMaxHp = 15, kFirstGoldReward = 10, kFirstExpReward = 5;

// Names of the classic roster; the new layout repeats the first kRepeatedNames after it.
constexpr size_t kClassicNames = 60, kRepeatedNames = 20;
// From this entry on the new layout's opponents carry a tier word and their own skin colour.
using engine::Color;

// Tab colours of the first six stage slots; the new layout's later slots repeat them.
constexpr std::array<Color, 6> kStageColors = {
    Color::Bytes(255, 255, 255), Color::Bytes(255, 165, 170), Color::Bytes(255, 230, 138),
    Color::Bytes(168, 188, 255), Color::Bytes(166, 255, 153), Color::Bytes(80, 80, 80),
};

// Without a localization manager (tools, bare tests) a key stands for its text.
std::string Localized(const std::string& key) {
  if (LocalizationManager::Instance == nullptr) return key;
  return LocalizationManager::Instance->GetLocalizedText(key);
}

}  // namespace

OpponentData::OpponentData() {
  // The latest roster constructed becomes the shared one; its keys are in place before Start runs,
  // its numbers and names are not.
  instance = this;
  opponentNameIDList = {
      "basic_training_partner",
      "drunkard_fighter",
      "farmer",
      "shepherd",
      "baker",
      "miner",
      "carpenter",
      "blacksmith",
      "monk",
      "village_gladiator",
      "barbarian",
      "ruthless_hunter",
      "mercenary_of_battlefield",
      "experienced_gladiator",
      "gladiator_monstrous_strength",
      "knight_of_the_beast",
      "varrocus",
      "skeleton_gladiator",
      "dragon_warrior",
      "golden_knight",
      "brannok",
      "kozumane",
      "paladin_orwend",
      "zhuvan",
      "qadrisel",
      "pelagrus",
      "jorimsan",
      "valderon_the_great",
      "corvellan",
      "temuzhar",
      "wolf_warrior",
      "eagle_warrior",
      "bull_warrior",
      "gorilla_warrior",
      "bear_warrior",
      "shark_warrior",
      "rhino_warrior",
      "tiger_warrior",
      "elephant_warrior",
      "dragon_warrior",
      "???",
  };
  for (int stage = 5; stage <= 6; ++stage) {
    for (int number = stage == 5 ? 2 : 1; number <= 10; ++number) {
      opponentNameIDList.push_back("stage" + std::to_string(stage) + "_" + std::to_string(number));
    }
  }
}

OpponentData::~OpponentData() {
  // The check matters when a newer roster has already registered itself: destroying the older one
  // must not clear the newer pointer.
  if (instance == this) instance = nullptr;
}

const BalancingConfig& OpponentData::GrowthConfig() {
  return BalancingTool::Current();
}

void OpponentData::Start() {
  // Has to come first: it sets the limits and allocates the lists, and the later steps write only
  // within those sizes. Before it runs the limits are 0, so they would fill nothing.
  LayoutSetting();
  DataSetting();
  StageNameSetting();
  NameSetting();
  OpponentHandColorSetting();
  // The challenge rung controls of the game manager step within the roster.
  if (GameManager::instance != nullptr) GameManager::instance->opponentCount = opponentLimit;
  // These refreshes follow the fill steps so that they run against a finished roster. They belong
  // to Start alone, so replaying a single public step does not trigger them.
  if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
  if (UIManager::instance != nullptr) UIManager::instance->LvTextUpdate();
  if (OpponentManager* opponent = OpponentManager::instance) {
    // The sprite set is extended before the saved opponent's sprite is chosen, because the new
    // layout has more entries than the classic one.
    if (opponentLimit == kNewOpponentLimit) opponent->ExpandOpponentSprites();
    opponent->UpdateOpponentSprite(DataCtrl::CurrentOpponent, false);
  }
}

void OpponentData::LayoutSetting() {
  // Without a game configuration the classic layout is used.
  const bool newLayout = GameConfig::Instance != nullptr && GameConfig::Instance->useNewProgressionLoop;
  opponentLimit = newLayout ? kNewOpponentLimit : kClassicOpponentLimit;
  availableOpponentLimit = newLayout ? kNewAvailableOpponentLimit : kClassicAvailableOpponentLimit;
  const size_t entries = static_cast<size_t>(opponentLimit);
  // One name per stage of ten entries, so the new layout's 80 entries need 8.
  opponentStageName.assign(newLayout ? 8 : 6, std::string());
  OpponentStageColor.assign(opponentStageName.size(), Color{});
  stageName.assign(newLayout ? 17 : 6, std::string());
  stageColor.assign(stageName.size(), Color{});
  // assign overwrites old contents as well as resizing, so no value from an earlier layout
  // survives.
  opponentPower.assign(entries, 0.0);
  opponentMaxHp.assign(entries, 0.0);
  opponentGoldReward.assign(entries, 0.0);
  opponentExpReward.assign(entries, 0.0);
  opponentName.assign(entries, std::string());
  OpponentSkinColor.assign(entries, Color{});
  // The new layout has just allocated 80 colours, so indexes 40 to 59 exist and the loops need no
  // bounds check.
  if (newLayout) {
    // Entries from 60 on are never fought, so they keep the unset colour.
    for (size_t i = 40; i < 50; ++i) OpponentSkinColor[i] = EvilSkinColor;
    for (size_t i = 50; i < 60; ++i) OpponentSkinColor[i] = DemonicSkinColor;
  }
}

void OpponentData::DataSetting() {
  const BalancingConfig& config = GrowthConfig();
  // A negative limit is raised to 0 first, since casting it to size_t would ask for an enormous
  // list.
  const size_t entries = static_cast<size_t>(std::max(opponentLimit, 0));
  opponentPower.assign(entries, 0.0);
  opponentMaxHp.assign(entries, 0.0);
  opponentGoldReward.assign(entries, 0.0);
  opponentExpReward.assign(entries, 0.0);
  if (entries == 0) return;

  // The switch affects only the start values of entry 0; the multipliers below come from the
  // configuration either way.
  const bool useBalancing = GameConfig::Instance != nullptr && GameConfig::Instance->useBalancing;
  opponentPower[0] = useBalancing ? config.firstOpponentPower : kFirstPower;
  opponentMaxHp[0] = useBalancing ? config.firstOpponentMaxHp : kFirstMaxHp;
  opponentGoldReward[0] = useBalancing ? config.firstOpponentGoldReward : kFirstGoldReward;
  opponentExpReward[0] = useBalancing ? config.firstOpponentExpReward : kFirstExpReward;
  for (size_t i = 1; i < entries; ++i) {
    // The growth factor is a tuning number, so it is formed in single precision like the others.
    const float factor =
        config.opponentPowerMultiplierBase + config.opponentPowerIndexMultiplier * static_cast<float>(i);
    // Power growth itself rises with the index, unlike the constant multipliers below. With a base
    // of 1.5 and an index multiplier of 0.25, entry 1 grows by 1.75 and entry 2 by 2.0, so a start
    // of 1 gives 1.75 and then 3.5. Each entry builds on the one before, so the loop must run
    // upwards.
    opponentPower[i] = opponentPower[i - 1] * static_cast<double>(factor);
    opponentMaxHp[i] = opponentMaxHp[i - 1] * static_cast<double>(config.opponentMaxHpMultiplier);
    opponentGoldReward[i] =
        opponentGoldReward[i - 1] * static_cast<double>(config.opponentGoldRewardMultiplier);
    opponentExpReward[i] = opponentExpReward[i - 1] * static_cast<double>(config.opponentExpRewardMultiplier);
  }
}

void OpponentData::StageNameSetting() {
  const std::array<const std::string*, 6> firstSlots = {&villageID,   &colosseumID, &battlefieldID,
                                                        &wildgroveID, &evilID,      &demonicID};
  const std::array<const std::string*, 10> laterSlots = {&cyborgID, &heroID, &cursedID, &infernalID, &heroID,
                                                         &heroID,   &heroID, &heroID,   &heroID,     &heroID};
  // The classic layout has 6 slots and stays within the first table; the new one carries on into
  // the second.
  for (size_t slot = 0; slot < stageName.size(); ++slot) {
    if (slot < firstSlots.size()) {
      stageName[slot] = Localized(*firstSlots[slot]);
      stageColor[slot] = kStageColors[slot];
    } else if (slot - firstSlots.size() < laterSlots.size()) {
      stageName[slot] = Localized(*laterSlots[slot - firstSlots.size()]);
      // Slots 6 to 11 repeat the six colours, 12 to 15 the first four.
      stageColor[slot] = kStageColors[(slot - firstSlots.size()) % kStageColors.size()];
    }
  }
  // Integer division counts full stages only: 80 entries give 8, so the tabs copy slots 0 to 7 and
  // further slots stay out of them.
  const size_t stages = static_cast<size_t>(std::max(opponentLimit, 0) / 10);
  for (size_t s = 0; s < stages && s < opponentStageName.size() && s < stageName.size(); ++s) {
    opponentStageName[s] = stageName[s];
    OpponentStageColor[s] = stageColor[s];
  }
}

void OpponentData::NameSetting() {
  // Read from the limit rather than the configuration, so a replay agrees with the sizes the lists
  // were given.
  const bool newLayout = opponentLimit == kNewOpponentLimit;
  // Replaying this step must not extend the list twice.
  if (opponentNameIDList.size() > kClassicNames) opponentNameIDList.resize(kClassicNames);
  if (newLayout) {
    for (size_t i = 0; i < kRepeatedNames && i < opponentNameIDList.size(); ++i) {
      // Entry 60 gets the key of entry 0 and entry 79 that of entry 19. The standard vector allows
      // pushing back one of its own elements, even when it has to reallocate.
      opponentNameIDList.push_back(opponentNameIDList[i]);
    }
  }
  opponentName.assign(static_cast<size_t>(std::max(opponentLimit, 0)), std::string());
  // Stops at the shorter list: surplus keys are ignored, and an entry without a key keeps an empty
  // name.
  for (size_t i = 0; i < opponentNameIDList.size() && i < opponentName.size(); ++i) {
    opponentName[i] = Localized(opponentNameIDList[i]);
  }
  if (newLayout) {
    // The second half of the new roster replays earlier opponents in darker tiers of ten.
    const std::array<const std::string*, 4> tiers = {&evilID, &demonicID, &cursedID, &infernalID};
    for (size_t i = roster_looks::kFirstTierEntry; i < opponentName.size(); ++i) {
      // An entry 23 places past the first tier entry gives 23 / 10 = 2, the cursed tier. Past 40
      // places the four tiers are used up and the loop ends.
      const size_t tier = (i - roster_looks::kFirstTierEntry) / 10;
      if (tier >= tiers.size()) break;
      // Prepends to the name set above; since every call rebuilds the plain names first, a replay
      // does not double the tier word.
      opponentName[i] = Localized(*tiers[tier]) + " " + opponentName[i];
    }
  }
  // The first entry the ladder cannot reach is shown as a mystery.
  if (availableOpponentLimit >= 0 && availableOpponentLimit < opponentLimit) {
    // Done last so that it replaces the complete name, tier word included; in the new layout this
    // is entry 60.
    opponentName[static_cast<size_t>(availableOpponentLimit)] = "???";
  }
}

void OpponentData::OpponentHandColorSetting() {
  // Runs after the layout step and overwrites its colours wherever the table reaches the same
  // index; entries beyond the table keep what they had.
  for (size_t i = 0; i < roster_looks::kHandColors.size() && i < OpponentSkinColor.size(); ++i) {
    OpponentSkinColor[i] = roster_looks::kHandColors[i];
  }
}

// Reports limits, names and numbers, but neither the colours nor the localization keys. The labels
// serve as lookup keys for whoever reads the inspector, so renaming one breaks its readers.
void OpponentData::Inspect(engine::Inspector& inspector) const {
  inspector.Field("opponentLimit", opponentLimit);
  inspector.Field("availableOpponentLimit", availableOpponentLimit);
  inspector.Field("opponentName", opponentName);
  inspector.Field("opponentStageName", opponentStageName);
  inspector.Field("opponentPower", opponentPower);
  inspector.Field("opponentMaxHp", opponentMaxHp);
  inspector.Field("opponentGoldReward", opponentGoldReward);
  inspector.Field("opponentExpReward", opponentExpReward);
}

}  // namespace game
