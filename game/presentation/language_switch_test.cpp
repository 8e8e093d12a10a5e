// A language picked in play reaches every text of the open game scene at once, also those the managers
// wrote themselves: upgrade rows and locks, stage tabs, opponent names and the opponent rows' buttons.

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_frame.h"
#include "game/combat/opponent_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/upgrade_frame.h"
#include "game/progression/upgrade_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// Each shown text with its key, read in English before the switch.
struct Shown {
  const char* what;
  const engine::Text* text;
  std::string key;
};

TEST(LanguageSwitch, NoTextOfTheOpenSceneStaysInTheOldLanguage) {
  for (int panel : {1, 3}) {  // the upgrades, then the training partners
    SCOPED_TRACE(panel);
    testing::Scenario game;
    game.device.language = engine::SystemLanguage::English;
    game.StartInGame();
    game.Frames(2);
    PanelOnOffManager::instance->PanelOnOff(panel);
    game.Frames(1);
    LocalizationManager& localization = *LocalizationManager::Instance;
    const OpponentData& roster = *OpponentData::instance;
    OpponentManager& opponents = *OpponentManager::instance;
    UpgradeManager& upgrades = *UpgradeManager::instance;
    const OpponentFrame& firstRow = *opponents.opponentFrames[0];
    const std::string firstName = roster.opponentNameIDList[0];

    std::vector<Shown> shown = {{"fought opponent's name", UIManager::instance->OpponentNameText, firstName}};
    if (panel == 1) {
      shown.push_back({"upgrade row name", upgrades.upgradeFrames[3]->nameText, upgrades.healthID});
      shown.push_back({"lock text", upgrades.lockText[0], upgrades.unlockCriticalProbaID});
    } else {
      shown.push_back({"stage tab", opponents.TapBtnText[0], roster.villageID});
      shown.push_back({"opponent row name", firstRow.OpponentNameText(), firstName});
      shown.push_back({"opponent row button", firstRow.SelectedText(), opponents.selectedID});
    }
    std::vector<std::string> english;
    for (const Shown& s : shown) {
      SCOPED_TRACE(s.what);
      ASSERT_NE(s.text, nullptr);
      english.push_back(localization.GetLocalizedText(s.key));
      ASSERT_EQ(s.text->text, english.back());
    }

    OptionManager::Instance->SelectLanguage(static_cast<int>(GameLanguage::Russian));
    game.Frames(1);
    for (size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(shown[i].what);
      const std::string& russian = localization.GetLocalizedText(shown[i].key);
      ASSERT_NE(russian, english[i]) << shown[i].key;  // the case would prove nothing otherwise
      EXPECT_EQ(shown[i].text->text, russian);
    }
    // The names other screens read (relic effects, stage colours) follow too.
    EXPECT_EQ(upgrades.upgradeName[0], localization.GetLocalizedText(upgrades.attackPowerID));
    EXPECT_EQ(roster.stageName[0], localization.GetLocalizedText(roster.villageID));
  }
}

}  // namespace
}  // namespace game
