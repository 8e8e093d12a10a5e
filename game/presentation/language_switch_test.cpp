// A language picked in play reaches every text of the open game scene at once, also those the managers
// wrote themselves: upgrade rows and locks, stage tabs, opponent names and the opponent rows' buttons.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/content_directory.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/ads/shop_manager.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_frame.h"
#include "game/combat/opponent_manager.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/upgrade_frame.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/achieve_manager.h"
#include "game/rewards/daily_reward_manager.h"
#include "game/rewards/rate_us_manager.h"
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

// Every text a player sees, by node path: the game scene and the objects that outlive it (the options
// panel), hidden ones left out.
using Screen = std::map<std::string, std::string>;

void CollectShown(const engine::Node& node, Screen& screen) {
  if (!node.activeInHierarchy()) return;
  if (const engine::Text* text = node.GetComponent<engine::Text>(); text != nullptr && !text->text.empty())
    screen[node.Path()] = text->text;
  for (const auto& child : node.children()) CollectShown(*child, screen);
}

Screen Visible(testing::Scenario& game) {
  Screen screen;
  if (const engine::Scene* scene = game.engine().activeScene()) CollectShown(scene->root(), screen);
  CollectShown(game.engine().persistentRoot(), screen);
  return screen;
}

// Each window of the game, opened the way its button opens it (the previous one closes first).
struct Window {
  const char* name;
  std::function<void()> open;
};

std::vector<Window> Windows() {
  auto panel = [](int num) { return [num] { PanelOnOffManager::instance->PanelOnOff(num); }; };
  return {
      {"fight", [] {}},
      {"info", panel(0)},
      {"upgrades", panel(1)},
      {"weapons", panel(2)},
      {"costumes", [] { ItemManager::Instance->TabChange(1); }},
      {"relics", [] { ItemManager::Instance->TabChange(2); }},
      {"opponents", panel(3)},
      {"gacha", panel(4)},
      {"gacha odds", [] { GachaManager::Instance->GachaProbabilityPanelOnOff(0); }},
      {"shop", panel(5)},
      {"shop store", [] { ShopManager::Instance->SwitchToStore(); }},
      {"shop random boxes", [] { ShopManager::Instance->SwitchToRandomBox(); }},
      {"boosters", panel(8)},
      {"achievements", [] { AchieveManager::instance->UpdateAchievePanelOnOff(true); }},
      {"daily missions", [] { AchieveManager::instance->SwitchToDailyMissionsTab(); }},
      {"daily reward",
       [] {
         PanelOnOffManager::instance->AllPanelOff();
         DailyRewardManager::instance->DailyRewardPanelOnOff();
       }},
      {"challenge",
       [] {
         PanelOnOffManager::instance->AllPanelOff();
         ChallengeManager::instance->ChallengePanelOnOff();
       }},
      {"rating prompt", [] { RateUsManager::Instance->RateUsPanelOnOff(); }},
      {"options",
       [] {
         PanelOnOffManager::instance->AllPanelOff();
         OptionManager::Instance->OptionPanelOnOff();
       }},
  };
}

// One run: a start in `startLanguage`, the options panel opened and (when `switchTo` is given) a language
// picked in it, then every window in turn. The same frames pass either way, so counters and timers read
// alike.
std::vector<Screen> Play(GameLanguage startLanguage, std::optional<GameLanguage> switchTo) {
  testing::Scenario game;
  game.prefs().SetInt("Language", static_cast<int>(startLanguage));
  game.StartInGame();
  game.Frames(2);
  // The language is picked in the options panel, which stays open over the switch.
  OptionManager::Instance->OptionPanelOnOff();
  game.Frames(1);
  if (switchTo) OptionManager::Instance->SelectLanguage(static_cast<int>(*switchTo));
  game.Frames(1);
  std::vector<Screen> screens{Visible(game)};
  OptionManager::Instance->OptionPanelOnOff();
  game.Frames(1);
  for (const Window& window : Windows()) {
    window.open();
    game.Frames(1);
    screens.push_back(Visible(game));
  }
  return screens;
}

// The English texts of the table that read otherwise in `language`: seen on screen in that language,
// such a text was never translated.
std::map<std::string, std::string> EnglishOnly(GameLanguage language) {
  std::map<std::string, std::string> english;  // English text -> its key
  const engine::ContentFile file = engine::ReadContentFile(LocalizationManager::kResource);
  if (!file.text) {
    ADD_FAILURE() << file.error;
    return english;
  }
  LocalizationTable table;
  LocalizationManager::Parse(*file.text, table);
  std::set<std::string> translated;
  for (const auto& [key, row] : table) translated.insert(row.Column(language));
  for (const auto& [key, row] : table) {
    const std::string& text = row.Column(GameLanguage::English);
    if (!text.empty() && !translated.count(text)) english.emplace(text, key);
  }
  return english;
}

// Picked in the options, a language reaches every text of every window at once: each window then reads
// exactly as after a fresh start in that language, and none of it is left in English.
TEST(LanguageSwitch, EveryWindowAfterASwitchReadsAsAFreshStartInThatLanguage) {
  // First the options panel as it reads right after the pick, then every window opened after it.
  std::vector<std::string> names{"options, open over the switch"};
  for (const Window& window : Windows()) names.push_back(window.name);
  for (int index = 0; index < 10; ++index) {
    const auto language = static_cast<GameLanguage>(index);
    // From English, and into English from Korean.
    const GameLanguage from =
        language == GameLanguage::English ? GameLanguage::Korean : GameLanguage::English;
    SCOPED_TRACE(index);
    const std::map<std::string, std::string> english =
        language == GameLanguage::English ? std::map<std::string, std::string>() : EnglishOnly(language);
    const std::vector<Screen> switched = Play(from, language);
    const std::vector<Screen> fresh = Play(language, std::nullopt);
    ASSERT_EQ(switched.size(), fresh.size());
    ASSERT_EQ(switched.size(), names.size());
    for (size_t w = 0; w < names.size(); ++w) {
      SCOPED_TRACE(names[w]);
      for (const auto& [path, text] : fresh[w]) {
        auto it = switched[w].find(path);
        if (it == switched[w].end()) {
          ADD_FAILURE() << path << " shows \"" << text << "\" after a fresh start only";
        } else if (it->second != text) {
          ADD_FAILURE() << path << " reads \"" << it->second << "\" after the switch, \"" << text
                        << "\" after a fresh start";
        }
      }
      for (const auto& [path, text] : switched[w]) {
        if (!fresh[w].count(path)) ADD_FAILURE() << path << " shows \"" << text << "\" after the switch only";
        if (auto it = english.find(text); it != english.end())
          ADD_FAILURE() << path << " shows the English \"" << text << "\" of " << it->second;
      }
    }
  }
}

}  // namespace
}  // namespace game
