#include "game/core/data_ctrl.h"

#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;
using engine::SystemLanguage;

struct DataCtrlTest : ::testing::Test {
  testing::Scenario game;
  engine::PrefStore& store = game.prefs();
};

TEST_F(DataCtrlTest, FreshInstallReadsTheDefaultsAndWritesNothing) {
  EXPECT_EQ(DataCtrl::Gold, 0.0);
  EXPECT_EQ(DataCtrl::Gem, 0);
  EXPECT_EQ(DataCtrl::PlayerLvl, 1);
  EXPECT_EQ(DataCtrl::PlayerCurrentHp, 10.0);
  EXPECT_EQ(DataCtrl::PlayerMaxHp, 10.0);
  EXPECT_EQ(DataCtrl::PlayerCurrentStamina, 10.0);
  EXPECT_EQ(DataCtrl::PlayerMaxStamina, 10.0);
  EXPECT_EQ(DataCtrl::PlayerPower, 1.0);
  EXPECT_EQ(DataCtrl::PlayerCriticalProbability, 10);
  EXPECT_EQ(DataCtrl::PlayerCriticalPower, 1.5f);
  EXPECT_EQ(DataCtrl::ChallengeLv, 1);
  EXPECT_EQ(DataCtrl::AchievePlayTime, 600);
  EXPECT_EQ(DataCtrl::AchieveDestroyedOpponentSum, 10.0);
  EXPECT_TRUE(DataCtrl::RightHanded);
  EXPECT_FALSE(DataCtrl::IsFever);
  EXPECT_EQ(DataCtrl::LanguageId, -1);
  EXPECT_EQ(DataCtrl::LastPlayedDate.Get(), DateTime::MinValue());
  EXPECT_EQ(DataCtrl::DailyMissionData.Get(), "");
  for (int opponent : {0, 1, 12, 99}) EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(opponent), 0);
  EXPECT_TRUE(store.Entries().empty());
}

TEST_F(DataCtrlTest, NumberTextsKeepFifteenSignificantDigits) {
  DataCtrl::Gold = 1.2345678901234567E+18;
  EXPECT_EQ(store.GetString("gold"), "1.23456789012346E+18");
  EXPECT_EQ(DataCtrl::Gold, 1.23456789012346E+18);

  DataCtrl::Gold = DataCtrl::Gold + 1;  // read-modify-write goes through the store and its 15 digits
  EXPECT_EQ(DataCtrl::Gold, 1.23456789012346E+18);
  DataCtrl::CurrentExp = 1234.5;
  EXPECT_EQ(store.GetString("currentExp"), "1234.5");
  DataCtrl::CurrentExp = 1e20;
  EXPECT_EQ(store.GetString("currentExp"), "1E+20");
}

TEST_F(DataCtrlTest, NumberTextsUseThePlayersCultureAndReadAnyCulturesSave) {
  game.engine().SetCulture(engine::Culture::FromName("de-DE"));
  DataCtrl::Gold = 1234.5;
  EXPECT_EQ(store.GetString("gold"), "1234,5");
  EXPECT_EQ(DataCtrl::Gold, 1234.5);

  // The player switched the system to English after that save: it still reads.
  game.engine().SetCulture(engine::Culture::FromName("en-US"));
  EXPECT_EQ(DataCtrl::Gold, 1234.5);
}

TEST_F(DataCtrlTest, UnreadableValuesReadTheirDefault) {
  store.SetString("gold", "a lot");
  store.SetInt("playerMaxHp", 50);  // written with another type
  store.SetString("isFever", "1");  // a boolean is an int
  store.SetInt("rightHanded", 2);   // only exactly 1 is true
  store.SetString("LastPlayedDate", "yesterday");
  EXPECT_EQ(DataCtrl::Gold, 0.0);
  EXPECT_EQ(DataCtrl::PlayerMaxHp, 10.0);
  EXPECT_FALSE(DataCtrl::IsFever);
  EXPECT_FALSE(DataCtrl::RightHanded);
  EXPECT_EQ(DataCtrl::LastPlayedDate.Get(), DateTime::MinValue());
}

TEST_F(DataCtrlTest, DatesAreStoredInvariantWithoutTheFraction) {
  DataCtrl::LastPlayedDate = DateTime(2024, 3, 7, 13, 5, 9, 750);
  EXPECT_EQ(store.GetString("LastPlayedDate"), "03/07/2024 13:05:09");
  EXPECT_EQ(DataCtrl::LastPlayedDate.Get(), DateTime(2024, 3, 7, 13, 5, 9));

  // The stored texts never name a zone; one that does is a moment in universal time.
  game.device.SetUtcOffset(engine::TimeSpan::FromHours(9));
  store.SetString("LastConnexion", "2024-03-07T13:05:09+09:00");
  const DateTime connexion = DataCtrl::LastConnexion;
  EXPECT_EQ(connexion, DateTime(2024, 3, 7, 4, 5, 9));
  EXPECT_EQ(connexion.Kind(), engine::DateTimeKind::Utc);
}

TEST_F(DataCtrlTest, ChallengeRanksUseComposedKeysAndStopAtThree) {
  DataCtrl::CurrentOpponent = 12;
  DataCtrl::UnlockNextRankLevel();
  EXPECT_EQ(store.GetInt("EnemyRankLevel_12"), 1);
  DataCtrl::SetEnemyChallengeRankLevel(12, 3);
  DataCtrl::UnlockNextRankLevel();
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(12), 3);
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(11), 0);
}

TEST_F(DataCtrlTest, FirstLanguageComesFromTheDeviceOnce) {
  const struct {
    SystemLanguage device;
    GameLanguage game;
  } cases[] = {
      {SystemLanguage::Korean, GameLanguage::Korean},
      {SystemLanguage::Japanese, GameLanguage::Japanese},
      {SystemLanguage::Chinese, GameLanguage::Chinese},
      {SystemLanguage::ChineseTraditional, GameLanguage::English},
      {SystemLanguage::ChineseSimplified, GameLanguage::English},
      {SystemLanguage::French, GameLanguage::French},
      {SystemLanguage::Ukrainian, GameLanguage::Ukrainian},
      {SystemLanguage::Portuguese, GameLanguage::Portuguese},
      {SystemLanguage::German, GameLanguage::English},
      {SystemLanguage::Unknown, GameLanguage::English},
  };
  for (const auto& c : cases) {
    store.DeleteKey("Language");
    game.device.language = c.device;
    DataCtrl::SetGameLanguage();
    EXPECT_EQ(DataCtrl::Language, static_cast<int>(c.game)) << engine::ToString(c.device);
  }

  DataCtrl::LanguageId = static_cast<int>(GameLanguage::Japanese);  // the player chose
  game.device.language = SystemLanguage::French;
  DataCtrl::SetGameLanguage();
  EXPECT_EQ(DataCtrl::LanguageId, static_cast<int>(GameLanguage::Japanese));
}

TEST_F(DataCtrlTest, FontsFollowTheLanguage) {
  const struct {
    int language;
    GameFontFamily font;
  } cases[] = {{-1, GameFontFamily::Booster},         {0, GameFontFamily::MapleStory},
               {1, GameFontFamily::MapleStory},       {2, GameFontFamily::Japanese},
               {3, GameFontFamily::Chinese},          {4, GameFontFamily::RussianUkrainian},
               {7, GameFontFamily::RussianUkrainian}, {5, GameFontFamily::Booster},
               {9, GameFontFamily::Booster}};
  for (const auto& c : cases) {
    DataCtrl::LanguageId = c.language;
    EXPECT_EQ(DataCtrl::GameFont(), c.font) << c.language;
    EXPECT_EQ(DataCtrl::GameTmpFont(), c.font) << c.language;
  }
}

TEST_F(DataCtrlTest, UserCodeIsDrawnOnceAndKept) {
  const int code = DataCtrl::UserCode();
  EXPECT_GE(code, 100000);
  EXPECT_LE(code, 999999);
  EXPECT_EQ(DataCtrl::UserCode(), code);
  EXPECT_EQ(store.GetInt("userCode"), code);
}

}  // namespace
}  // namespace game
