#include "game/cloud/account_linking_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/scene/node.h"
#include "engine/store/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/cloud/account_choice_popup.h"
#include "game/cloud/game_services_account.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/progression/item_manager.h"
#include "game/testing/scenario.h"
#include "platform/game_services/local_game_services.h"

namespace game {
namespace {

// Binary mode keeps every byte, so two results can be compared exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Devices are data folders beside one shared cloud folder; each run of the game on one is a Scenario.
class AccountLinkingTest : public ::testing::Test {
 protected:
  // Starting again under the same device name reuses its folder, so saved settings such as the
  // linking request carry over from the earlier run.
  std::unique_ptr<testing::Scenario> Start(const char* device) {
    GameOptions options;
    options.dataDir = folder_ / device;
    options.gameServices = platform::GameServicesSettings{
        folder_ / "shared", folder_ / device / "game_services", platform::SignInMode::Success};
    auto game = std::make_unique<testing::Scenario>(options);
    game->StartInGame();
    game->Frames(2);
    return game;
  }
  // Takes the pointer by reference and leaves it null, so the caller can assign the next run to
  // the same variable.
  static void Quit(std::unique_ptr<testing::Scenario>& game) {
    game->engine().Quit();
    game.reset();
  }
  // The node must be active in the hierarchy, as a player could not tap a hidden button. The tap
  // is queued as input and takes effect in the frame run here. A failed assertion leaves only this
  // helper; the test goes on.
  static void Tap(testing::Scenario& game, std::string_view name) {
    engine::Node* node = game.engine().Find(name);
    ASSERT_NE(node, nullptr) << name;
    ASSERT_TRUE(node->activeInHierarchy()) << name;
    engine::Button* button = node->GetComponent<engine::Button>();
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
  }
  // The options panel has to be opened first, or Tap would find the link button inactive.
  static void Link(testing::Scenario& game) {
    Tap(game, "OptionBtn");
    Tap(game, "linkAccountBtn");
    game.Frames(10);  // sign-in, open and read each answer a frame later
  }
  static std::string Text(testing::Scenario& game, std::string_view name) {
    return game.engine().Find(name)->GetComponent<engine::Text>()->text;
  }
  // Cuts the account id out of account.json, from "player-" up to the closing quote: an id of
  // player-7 gives shared/player-7/PlayerSave. A device must have linked before this is called;
  // without an id in the text, substr throws.
  std::filesystem::path CloudSave() const {
    const std::string account = ReadAll(folder_ / "shared" / "account.json");
    const size_t start = account.find("player-");
    return folder_ / "shared" / account.substr(start, account.find('"', start) - start) / "PlayerSave";
  }

  // Each test gets its own fixture and so an empty cloud. The folder outlives the runs, which are
  // locals of the test body.
  engine::TempFolder folder_;
};

TEST_F(AccountLinkingTest, TheSecondDeviceChoosesToLoadTheFirstOnesProgress) {
  auto a = Start("A");
  DataCtrl::PlayerLvl = 37;
  DataCtrl::Gem = 1234;
  DataCtrl::Gold = 98765.0;
  DataCtrl::BGMVolume = 0.25f;
  DataCtrl::LanguageId = static_cast<int>(GameLanguage::French);
  DataCtrl::SetEnemyChallengeRankLevel(3, 2);
  ItemManager::Instance->GetWeaponSettingByID(2).SetSum(4);
  ItemManager::Instance->GetRelicSettingByID(5).SetLevel(7);
  DataCtrl::PlayerPowerLv = 12;
  // Like 0.25 above, 2.75 is exact in binary, so the loaded float can be compared with plain
  // equality.
  DataCtrl::PlayerCriticalPower = 2.75f;
  // The cloud is still empty, so no choice is offered and linking uploads at once.
  Link(*a);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 51);
  ASSERT_TRUE(std::filesystem::exists(CloudSave()));
  // The saved game carries the played time, so the service can keep the version with the most play.
  EXPECT_NE(ReadAll(CloudSave().string() + ".meta.json").find("\"playedTime\""), std::string::npos);
  Quit(a);

  auto b = Start("B");
  Link(*b);
  ASSERT_TRUE(b->engine().Find("AccountChoicePopup")->activeSelf());
  EXPECT_EQ(Text(*b, "playerLevelText"), "Player Level 37");
  EXPECT_EQ(Text(*b, "gemsText"), "Gems: 1234");
  // The pop-up shows a shortened amount: 98765 / 1000 = 98.765, rounded to 98.8K.
  EXPECT_EQ(Text(*b, "goldText"), "Gold: 98.8K");
  Tap(*b, "loadBtn");
  b->Frames(2);
  EXPECT_EQ(b->engine().activeScene()->index(), 0);  // back at the title, to start on the loaded values
  EXPECT_EQ(DataCtrl::PlayerLvl, 37);
  EXPECT_EQ(DataCtrl::Gem, 1234);
  EXPECT_EQ(DataCtrl::Gold, 98765.0);
  EXPECT_EQ(DataCtrl::BGMVolume, 0.25f);
  EXPECT_EQ(DataCtrl::LanguageId, static_cast<int>(GameLanguage::French));
  EXPECT_EQ(LocalizationManager::Instance->currentLanguage(), GameLanguage::French);  // shown at once
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(3), 2);
  EXPECT_EQ(DataCtrl::PlayerPowerLv, 12);
  EXPECT_EQ(DataCtrl::PlayerCriticalPower, 2.75f);
  EXPECT_TRUE(AccountLinkingManager::CloudProgressChosen);
  // Sums and levels of items are checked after entering the game scene again, which also shows
  // that the loaded values survive the scene change.
  b->app().LoadGameScene();
  b->Frames(2);
  EXPECT_EQ(ItemManager::Instance->GetWeaponSettingByID(2).Sum(), 4);
  EXPECT_EQ(ItemManager::Instance->GetRelicSettingByID(5).Level(), 7);
}

TEST_F(AccountLinkingTest, NothingIsWrittenOverTheCloudBeforeThePlayerChose) {
  auto a = Start("A");
  DataCtrl::Gem = 500;
  Link(*a);
  Quit(a);
  // Taken after A has quit, so no later save of that run can change the file.
  const std::string cloud = ReadAll(CloudSave());

  auto b = Start("B");
  Link(*b);
  ASSERT_TRUE(b->engine().Find("AccountChoicePopup")->activeSelf());
  // Saves would fall due at about 20 and 50 seconds, so a missing check on the choice would show
  // here.
  b->Seconds(60);
  Quit(b);  // gone before choosing
  // No Link call this time: the linking request was saved, so this run signs in and reads the
  // cloud by itself.
  b = Start("B");
  b->Seconds(90);
  EXPECT_EQ(ReadAll(CloudSave()), cloud);
  // The question comes again, now that the cloud was read.
  EXPECT_TRUE(b->engine().Find("AccountChoicePopup")->activeSelf());
  Tap(*b, "overwriteBtn");
  b->Frames(4);
  EXPECT_NE(ReadAll(CloudSave()), cloud);
}

// Two devices of one account: what one uploaded is never written over by the other, which asks again,
// at its next start or as soon as its own upload finds the cloud moved on.
TEST_F(AccountLinkingTest, AnotherDevicesUploadIsNeverWrittenOverWithoutAskingAgain) {
  auto a = Start("A");
  DataCtrl::Gem = 1634;
  Link(*a);  // first linking: A's progress goes up
  Quit(a);

  auto e = Start("E");
  Link(*e);
  Tap(*e, "loadBtn");
  e->Frames(2);
  e->app().LoadGameScene();
  e->Frames(2);
  EXPECT_EQ(DataCtrl::Gem, 1634);
  DataCtrl::Gem = 9999;
  e->Seconds(25);  // the periodic save
  Quit(e);
  const std::string fromE = ReadAll(CloudSave());
  const int64_t eGems = nlohmann::json::parse(fromE)["gems"].get<int64_t>();
  ASSERT_GE(eGems, 9999);  // with what the day's bonuses added

  a = Start("A");
  a->Seconds(60);
  EXPECT_EQ(ReadAll(CloudSave()), fromE);
  ASSERT_TRUE(a->engine().Find("AccountChoicePopup")->activeSelf());
  EXPECT_EQ(Text(*a, "gemsText"), "Gems: " + std::to_string(eGems));
  EXPECT_FALSE(AccountLinkingManager::CloudProgressChosen);
  Tap(*a, "overwriteBtn");  // the player's own choice: now A's progress goes up
  a->Frames(4);
  const int64_t aGems = nlohmann::json::parse(ReadAll(CloudSave()))["gems"].get<int64_t>();
  EXPECT_LT(aGems, 9999);

  // While A plays, E writes again (the service's version moves on): A's next upload stops and asks.
  a->Seconds(25);
  const auto meta = nlohmann::json::parse(ReadAll(CloudSave().string() + ".meta.json"));
  auto document = nlohmann::ordered_json::parse(ReadAll(CloudSave()));
  document["gems"] = 5555;
  const std::string moved = document.dump(2);
  std::ofstream(CloudSave(), std::ios::trunc | std::ios::binary) << moved;
  std::ofstream(CloudSave().string() + ".meta.json", std::ios::trunc)
      << nlohmann::json{{"revision", meta["revision"].get<uint64_t>() + 1}, {"playedTime", 99999}}.dump();
  a->Seconds(35);
  EXPECT_EQ(ReadAll(CloudSave()), moved);
  EXPECT_TRUE(a->log.Contains("Another device saved its progress to the cloud"));
  EXPECT_TRUE(a->engine().Find("AccountChoicePopup")->activeSelf());
  EXPECT_EQ(Text(*a, "gemsText"), "Gems: 5555");
  a->Seconds(60);
  EXPECT_EQ(ReadAll(CloudSave()), moved);
}

TEST_F(AccountLinkingTest, ARunThatCouldNotReadTheCloudUploadsNothing) {
  auto a = Start("A");
  Link(*a);
  Quit(a);
  const std::string cloud = ReadAll(CloudSave());
  // Only the metadata is damaged, so the save itself can still be compared byte for byte. The
  // temporary stream closes at the end of the statement, before the next run reads the file.
  std::ofstream(CloudSave().string() + ".meta.json", std::ios::trunc) << "damaged";
  // A's first upload already settled the choice and linking is still requested, so the failed read
  // is the only condition left to hold back SaveGameData.
  a = Start("A");
  a->Frames(10);
  EXPECT_TRUE(AccountLinkingManager::Instance->fetchFailed());
  a->Seconds(60);
  EXPECT_EQ(ReadAll(CloudSave()), cloud);
  EXPECT_TRUE(DataCtrl::HasRequestedAccountLinking);  // still linked: the next run tries again
}

TEST_F(AccountLinkingTest, LinkingAgainInOneRunKeepsOneHandlerAndOneRoutine) {
  auto a = Start("A");
  Link(*a);
  EXPECT_EQ(Text(*a, "linkStateText"), "Account linked!");
  EXPECT_EQ(Text(*a, "linkBtnText"), "Unlink");
  Tap(*a, "linkAccountBtn");  // unlink: the platform session stays, the button offers linking again
  EXPECT_FALSE(DataCtrl::HasRequestedAccountLinking);
  EXPECT_EQ(Text(*a, "linkStateText"), "Account not linked.");
  EXPECT_EQ(Text(*a, "linkBtnText"), "Link");
  // The options panel is still open, so the button is tapped directly and not through Link.
  Tap(*a, "linkAccountBtn");  // and link again: the cloud now holds progress, so the player chooses
  a->Frames(10);
  Tap(*a, "overwriteBtn");
  EXPECT_EQ(Text(*a, "linkStateText"), "Account linked!");
  AccountLinkingManager& manager = *AccountLinkingManager::Instance;
  // A second subscriber would upload every save twice.
  EXPECT_EQ(manager.OnAllDataSaved.SubscriberCount(), 1u);
  // Moves past the first save at 20 seconds, so the 30-second window below, from 25 to 55, holds
  // just the save at 50. A second routine would make the count 2.
  a->Seconds(25);
  a->log.Clear();
  a->Seconds(30);  // one period
  EXPECT_EQ(a->log.Count("Game data written successfully"), 1u);
}

TEST_F(AccountLinkingTest, ADocumentThatIsNoObjectCountsAsEmpty) {
  auto a = Start("A");
  Link(*a);
  Quit(a);
  // Valid JSON, but an array, which FromJson refuses. Linking then takes the path of an empty
  // cloud and uploads B's 77 gems without asking.
  std::ofstream(CloudSave(), std::ios::trunc) << "[1, 2, 3]";
  auto b = Start("B");
  DataCtrl::Gem = 77;
  Link(*b);
  EXPECT_FALSE(b->engine().Find("AccountChoicePopup")->activeSelf());
  EXPECT_EQ(MessageManager::instance->lastMessage(), 51);
  EXPECT_NE(ReadAll(CloudSave()).find("\"gems\": 77"), std::string::npos);
}

// A cloud document is outside input: read straight into the account, then loaded.
TEST_F(AccountLinkingTest, EveryMemberIsCheckedAndClamped) {
  auto game = Start("A");
  DataCtrl::Gold = 50.0;
  DataCtrl::SetEnemyChallengeRankLevel(0, 1);
  DataCtrl::SetEnemyChallengeRankLevel(1, 2);
  auto account = std::make_unique<GameServicesAccount>();
  account->ReadDocument(R"({"playerLevel": 99999, "challengeRanks": "a,b", "gems": -5, "gold": "lots",
    "musicVolume": 2.5, "language": "Klingon", "dailyRewardProgress": 0, "dailyRewardDayCheck": 99,
    "criticalProba": 5000, "maxHp": 0, "currentOpponent": 9999, "currentWeapon": -3, "relicLvl": "5,x,99999",
    "weaponSum": "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33",
    "playtime": 3000000000})");
  AccountLinkingManager& manager = *AccountLinkingManager::Instance;
  manager.SetAccount(std::move(account));
  manager.LoadGameData();
  EXPECT_EQ(DataCtrl::PlayerLvl, kMaxPlayerLevel);
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(0), 1);  // "a" is no rank: the local one stays
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(1), 2);
  EXPECT_EQ(DataCtrl::Gem, 0);
  EXPECT_EQ(DataCtrl::Gold, 50.0);  // a text is no amount
  EXPECT_EQ(DataCtrl::BGMVolume, 1.0f);
  EXPECT_EQ(DataCtrl::LanguageId, static_cast<int>(GameLanguage::English));
  EXPECT_EQ(DataCtrl::AttendanceDay, 1);
  EXPECT_EQ(DataCtrl::DayCheck, 31);
  EXPECT_EQ(DataCtrl::PlayerCriticalProbability, 1000);
  EXPECT_EQ(DataCtrl::PlayerMaxHp, 1.0);
  EXPECT_EQ(DataCtrl::CurrentOpponent, static_cast<int>(DataCtrl::ReachableOpponents()) - 1);
  EXPECT_EQ(ItemManager::Instance->CurrentWeapon().ID(), 0);
  EXPECT_EQ(ItemManager::Instance->GetRelicSettingByID(0).Level(), 5);
  EXPECT_EQ(ItemManager::Instance->GetRelicSettingByID(2).Level(), 1000);
  const int weapons = ItemManager::Instance->WeaponMaxId() + 1;
  EXPECT_EQ(ItemManager::Instance->GetWeaponSettingByID(weapons - 1).Sum(), weapons);  // cut to the catalogue
  EXPECT_EQ(DataCtrl::PlayTime, static_cast<int>(kMaxSavedCount));
  EXPECT_TRUE(game->log.Contains("\"playerLevel\" 99999 is outside"));
}

}  // namespace
}  // namespace game
