/*
 * Tests the saved values through the real property table, on a fresh scenario and its preference
 * store for each test. Most tests write on one side and read on the other: raw entries in the
 * store are read through DataCtrl, or values assigned through DataCtrl are looked up as stored
 * text. Bad values must read as something usable, warn once per key and stay in the store
 * untouched. The last tests walk the declared table itself and hold its import rules, read ranges,
 * keys and durability together, so a newly declared value is covered without a test of its own.
 */
#include "game/core/data_ctrl.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/store/pref_store.h"
#include "game/combat/opponent_manager.h"
#include "game/core/saved_value_checks.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;
using engine::SystemLanguage;

struct DataCtrlTest : ::testing::Test {
  testing::Scenario game;
  // Refers into `game`, so it has to be declared after it: members are initialised in order of
  // declaration.
  engine::PrefStore& store = game.prefs();
};

// The defaults come from the declarations in DataCtrl. The final check on the empty store matters
// as much as the values: a read that stored its default would freeze that default into every save.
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

// The seventeen digits of 1.2345678901234567E+18 are rounded to fifteen, so the text ends in 346.
// The value read back is the rounded one, not the one assigned.
TEST_F(DataCtrlTest, NumberTextsKeepFifteenSignificantDigits) {
  DataCtrl::Gold = 1.2345678901234567E+18;
  EXPECT_EQ(store.GetString("gold"), "1.23456789012346E+18");
  EXPECT_EQ(DataCtrl::Gold, 1.23456789012346E+18);

  DataCtrl::Gold = DataCtrl::Gold + 1;  // read-modify-write goes through the store and its 15 digits
  // At this size neighbouring doubles are 256 apart, so the added 1 is lost even before the text
  // is rounded.
  EXPECT_EQ(DataCtrl::Gold, 1.23456789012346E+18);
  DataCtrl::CurrentExp = 1234.5;
  EXPECT_EQ(store.GetString("currentExp"), "1234.5");
  // A large value is stored in exponent form with a capital E and a signed exponent.
  DataCtrl::CurrentExp = 1e20;
  EXPECT_EQ(store.GetString("currentExp"), "1E+20");
}

// Writing follows the current culture, while reading has to cope with a text from another one.
// Under en-US a comma usually groups thousands, so a plain parse of "1234,5" could give 12345
// instead of 1234.5.
TEST_F(DataCtrlTest, NumberTextsUseThePlayersCultureAndReadAnyCulturesSave) {
  game.engine().SetCulture(engine::Culture::FromName("de-DE"));
  DataCtrl::Gold = 1234.5;
  EXPECT_EQ(store.GetString("gold"), "1234,5");
  EXPECT_EQ(DataCtrl::Gold, 1234.5);

  // The player switched the system to English after that save: it still reads.
  game.engine().SetCulture(engine::Culture::FromName("en-US"));
  EXPECT_EQ(DataCtrl::Gold, 1234.5);
}

// A value of the wrong type or an unreadable text counts as absent, so the declared default
// appears: 10 for the maximum HP although 50 was stored as an int. RightHanded shows that 2 reads
// as false, not as its default of true.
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
  // The 750 milliseconds are dropped on writing, so the value read back is not equal to the one
  // assigned.
  DataCtrl::LastPlayedDate = DateTime(2024, 3, 7, 13, 5, 9, 750);
  EXPECT_EQ(store.GetString("LastPlayedDate"), "03/07/2024 13:05:09");
  EXPECT_EQ(DataCtrl::LastPlayedDate.Get(), DateTime(2024, 3, 7, 13, 5, 9));

  // The stored texts never name a zone; one that does is a moment in universal time.
  game.device.SetUtcOffset(engine::TimeSpan::FromHours(9));
  // 13:05:09 at nine hours ahead is 04:05:09 in universal time. The device is set to the same
  // offset, so a conversion to local time would give 13:05:09 and fail the check.
  store.SetString("LastConnexion", "2024-03-07T13:05:09+09:00");
  const DateTime connexion = DataCtrl::LastConnexion;
  EXPECT_EQ(connexion, DateTime(2024, 3, 7, 4, 5, 9));
  EXPECT_EQ(connexion.Kind(), engine::DateTimeKind::Utc);
}

TEST_F(DataCtrlTest, ChallengeRanksUseComposedKeysAndStopAtThree) {
  // UnlockNextRankLevel takes its opponent from this saved value, so it has to be set first; the
  // rank then goes under the key ending in 12.
  DataCtrl::CurrentOpponent = 12;
  DataCtrl::UnlockNextRankLevel();
  EXPECT_EQ(store.GetInt("EnemyRankLevel_12"), 1);
  DataCtrl::SetEnemyChallengeRankLevel(12, 3);
  // The rank is already at its top of 3, so this call must leave it there rather than write a 4.
  DataCtrl::UnlockNextRankLevel();
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(12), 3);
  // Each opponent has a key of its own: the neighbour still reads the default.
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(11), 0);
}

// Plain Chinese is mapped, but its simplified and traditional variants fall to English, like
// German and an unknown language.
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
    // SetGameLanguage does nothing once a language is stored. Without the delete, each later case
    // would still see the first one's Korean.
    store.DeleteKey("Language");
    game.device.language = c.device;
    DataCtrl::SetGameLanguage();
    // Language is a reference to LanguageId, so this also checks that both names show the same
    // saved value.
    EXPECT_EQ(DataCtrl::Language, static_cast<int>(c.game)) << engine::ToString(c.device);
  }

  DataCtrl::LanguageId = static_cast<int>(GameLanguage::Japanese);  // the player chose
  game.device.language = SystemLanguage::French;
  // The device now says French, but a stored choice is not overwritten.
  DataCtrl::SetGameLanguage();
  EXPECT_EQ(DataCtrl::LanguageId, static_cast<int>(GameLanguage::Japanese));
}

// The value -1, no language chosen yet, has no case of its own and gets the default family,
// Booster, as Spanish and Portuguese do. Both font getters must agree for each language.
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

// A code of 0 stands for not drawn yet. The first read draws and stores one, and the second must
// find it in the store instead of drawing again.
TEST_F(DataCtrlTest, UserCodeIsDrawnOnceAndKept) {
  const int code = DataCtrl::UserCode();
  EXPECT_GE(code, 100000);
  EXPECT_LE(code, 999999);
  EXPECT_EQ(DataCtrl::UserCode(), code);
  EXPECT_EQ(store.GetInt("userCode"), code);
}

// A saved value the game cannot use reads as the nearest valid one (or the default), is reported once
// per key, and stays in the store as it was until the game writes that key.
TEST_F(DataCtrlTest, BadSavedValuesReadAsTheNearestValidValueWithOneWarningEach) {
  // Selects which store setter plants the value. It may differ from the property's own type on
  // purpose, as with gold planted as an int.
  enum Kind { Int, Float, Text };
  const struct {
    const char* key;
    Kind kind;
    double number;     // Int and Float
    const char* text;  // Text
    double expected;
    // A lambda without captures converts to a function pointer, so properties of different types
    // fit one table, each read as a double.
    double (*read)();
  } cases[] = {
      {"gold", Text, 0, "NaN", 0, [] { return DataCtrl::Gold.Get(); }},
      {"gold", Text, 0, "1E+309", 0, [] { return DataCtrl::Gold.Get(); }},
      {"gold", Text, 0, "-Infinity", 0, [] { return DataCtrl::Gold.Get(); }},
      {"gold", Text, 0, "-12", 0, [] { return DataCtrl::Gold.Get(); }},
      {"gold", Text, 0, "lots", 0, [] { return DataCtrl::Gold.Get(); }},
      {"gold", Int, 500, nullptr, 0, [] { return DataCtrl::Gold.Get(); }},
      {"gem", Int, -7, nullptr, 0, [] { return double(DataCtrl::Gem.Get()); }},
      {"gem", Text, 0, "12", 0, [] { return double(DataCtrl::Gem.Get()); }},
      {"playerLv", Int, 2147483647, nullptr, 1000, [] { return double(DataCtrl::PlayerLvl.Get()); }},
      {"playerLv", Int, 0, nullptr, 1, [] { return double(DataCtrl::PlayerLvl.Get()); }},
      {"currentOpponent", Int, -1, nullptr, 0, [] { return double(DataCtrl::CurrentOpponent.Get()); }},
      {"currentOpponent", Int, 9999, nullptr, 59, [] { return double(DataCtrl::CurrentOpponent.Get()); }},
      {"challengeLv", Int, 0, nullptr, 1, [] { return double(DataCtrl::ChallengeLv.Get()); }},
      {"playerMaxHp", Text, 0, "0", 1, [] { return DataCtrl::PlayerMaxHp.Get(); }},
      {"playerCurrentStamina", Text, 0, "nan", 10, [] { return DataCtrl::PlayerCurrentStamina.Get(); }},
      {"playTime", Int, 2147483647, nullptr, 2e9, [] { return double(DataCtrl::PlayTime.Get()); }},
      {"playerCriticalProbability", Int, 5000, nullptr, 1000,
       [] { return double(DataCtrl::PlayerCriticalProbability.Get()); }},
      {"BGMVolume", Float, 7, nullptr, 1, [] { return double(DataCtrl::BGMVolume.Get()); }},
      {"EfxVolume", Float, -0.5, nullptr, 0, [] { return double(DataCtrl::EfxVolume.Get()); }},
      {"EfxVolume", Float, std::numeric_limits<double>::infinity(), nullptr, 1,
       [] { return double(DataCtrl::EfxVolume.Get()); }},
      {"Language", Int, 42, nullptr, -1, [] { return double(DataCtrl::LanguageId.Get()); }},
      {"Language", Float, 2, nullptr, -1, [] { return double(DataCtrl::LanguageId.Get()); }},
      {"feverCount", Float, std::nan(""), nullptr, 0, [] { return double(DataCtrl::FeverCount.Get()); }},
      {"EnemyRankLevel_4", Int, 9, nullptr, 3, [] { return double(DataCtrl::EnemyChallengeRankLevel(4)); }},
  };
  // Out-of-range numbers mostly move to the nearest bound: opponent 9999 reads as 59, level 0 as
  // 1. What has no nearest value reads as the default, such as a stamina of "nan" as 10. Language
  // 42 reads as -1 rather than 9, because the nearest language would be an arbitrary one.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.text ? c.text : std::to_string(c.number)));
    // Warnings are given once per key, and gold alone has six cases here. Without the reset, only
    // its first case would log anything.
    ResetSavedValueWarnings();
    game.log.Clear();
    if (c.kind == Int) store.SetInt(c.key, static_cast<int>(c.number));
    if (c.kind == Float) store.SetFloat(c.key, static_cast<float>(c.number));
    if (c.kind == Text) store.SetString(c.key, c.text);
    // Compared as text: a NaN float equals nothing, itself included.
    const auto snapshot = [&] {
      std::string all;
      for (const auto& e : store.Entries())
        all += e.key + ":" + std::to_string(e.intValue) + ":" + std::to_string(e.floatValue) + ":" +
               e.stringValue + ";";
      return all;
    };
    // Taken after the bad value is planted and before the first read, so any change found later
    // was made by reading.
    const std::string before = snapshot();
    EXPECT_EQ(c.read(), c.expected);
    // The second read must give the same value and add no second warning, which the count below
    // relies on.
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(game.log.Count(std::string("[DATA] Saved value \"") + c.key + "\""), 1u);
    EXPECT_EQ(snapshot(), before);  // reading repairs nothing behind the player's back
    // Leaves the next case an empty store; otherwise its snapshot and reads would start with this
    // case's value.
    store.DeleteKey(c.key);
  }
}

// The values that locked the fight or reached undefined behaviour: the game plays on with them.
TEST_F(DataCtrlTest, AGameOnABadSavePlaysOn) {
  // Planted directly in the store, before the game starts, as a damaged save would be; assigning
  // through DataCtrl would not let the NaN through.
  store.SetInt("currentOpponent", 9999);
  store.SetInt("playerLv", 2147483647);
  store.SetInt("playTime", 2147483647);
  store.SetString("playerMaxHp", "0");
  store.SetString("playerMaxStamina", "-3");
  store.SetString("playerCurrentStamina", "NaN");
  store.SetString("playerCurrentHp", "1E+309");
  store.SetInt("gem", -50);
  game.StartInGame();
  // Enough frames for the bad values to pass through the running fight, not just through a single
  // read.
  game.Frames(150);
  const OpponentManager& opponent = *OpponentManager::instance;
  EXPECT_GT(opponent.opponentHp, 0);
  EXPECT_TRUE(std::isfinite(opponent.opponentHp));
  // The stored time starts at the largest int, where adding to it would overflow. Reads hold it to
  // 2,000,000,000, so counting goes on from there; a wrapped, negative total would fail this
  // check.
  EXPECT_GE(store.GetInt("playTime"), 2000000000);
  EXPECT_TRUE(std::isfinite(DataCtrl::PlayerCurrentStamina.Get()));
}

// Values on a bound or well inside the range must pass unchanged: level 1000 is the top of its
// range, volume 0 the bottom, and 1.5E+300 is huge but still finite. A warning here would be a
// false alarm.
TEST_F(DataCtrlTest, GoodValuesReadAsStoredWithoutAWord) {
  store.SetInt("currentOpponent", 39);
  store.SetInt("playerLv", 1000);
  store.SetFloat("BGMVolume", 0.0f);
  store.SetString("gold", "1.5E+300");
  EXPECT_EQ(DataCtrl::CurrentOpponent, 39);
  EXPECT_EQ(DataCtrl::PlayerLvl, 1000);
  EXPECT_EQ(DataCtrl::BGMVolume, 0.0f);
  EXPECT_EQ(DataCtrl::Gold, 1.5e300);
  EXPECT_FALSE(game.log.Contains("[DATA]"));
}

TEST_F(DataCtrlTest, TextsThatAreNotUtf8ReadAsTheirDefault) {
  // The bytes FF and FE never occur in UTF-8, so the whole text is given up for its default, not
  // just the two bytes.
  store.SetString("dailyMissionData", "{\"a\":\"\xff\xfe\"}");
  // Has the shape of a stored date, but with a month 13, a day 45 and an hour 99 that do not
  // exist.
  store.SetString("LastPlayedDate", "13/45/2024 99:00:00");
  EXPECT_EQ(DataCtrl::DailyMissionData.Get(), "");
  EXPECT_EQ(DataCtrl::LastPlayedDate.Get(), DateTime::MinValue());
  EXPECT_EQ(game.log.Count("[DATA] Saved value \"dailyMissionData\""), 1u);
  EXPECT_EQ(game.log.Count("[DATA] Saved value \"LastPlayedDate\""), 1u);
  // The unreadable bytes remain in the store: falling back to the default does not overwrite them.
  EXPECT_EQ(store.GetString("dailyMissionData"), "{\"a\":\"\xff\xfe\"}");
}

// A refused write leaves the previous good value in place, so gold stays at 25 after both the
// infinity and the NaN.
TEST_F(DataCtrlTest, NonFiniteNumbersAreNeverWritten) {
  DataCtrl::Gold = 25.0;
  DataCtrl::BGMVolume = 0.5f;
  DataCtrl::Gold = std::numeric_limits<double>::infinity();
  DataCtrl::Gold = std::nan("");
  DataCtrl::BGMVolume = std::numeric_limits<float>::infinity();
  EXPECT_EQ(store.GetString("gold"), "25");
  EXPECT_EQ(store.GetFloat("BGMVolume"), 0.5f);
  // Two writes of gold were refused, but one warning is expected; the volume is reported
  // separately under its own key.
  EXPECT_EQ(game.log.Count("[DATA] Saved value \"gold\" was not written"), 1u);
  EXPECT_TRUE(game.log.Contains("[DATA] Saved value \"BGMVolume\" was not written"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Builds the store entry a save would hold for this value, in the type its kind asks for. A key
// family needs a full key, so it gets an index: "EnemyRankLevel_" becomes "EnemyRankLevel_7".
// Number texts take the default branch and are written as strings.
engine::PrefEntry EntryOf(const SavedValueInfo& info, double number) {
  engine::PrefEntry entry;
  entry.key = info.isPrefix() ? std::string(info.key()) + "7" : std::string(info.key());
  switch (info.kind()) {
    case SavedKind::Int:
      entry.type = engine::PrefType::Int;
      entry.intValue = static_cast<int>(number);
      break;
    case SavedKind::Float:
      entry.type = engine::PrefType::Float;
      entry.floatValue = static_cast<float>(number);
      break;
    default:
      entry.type = engine::PrefType::String;
      entry.stringValue = fmt::format("{}", number);
      break;
  }
  return entry;
}

// One table: a value just past a bound is refused by an import and clamped by a read, the bound itself
// passes both, for every saved number the game declares.
TEST_F(DataCtrlTest, ImportRulesAndReadsHoldEachValueToTheSameRange) {
  size_t bounded = 0;
  for (const SavedValueInfo* info : SavedValueInfo::All()) {
    const SavedKind kind = info->kind();
    // Booleans, dates and plain texts have no numeric bounds to step past.
    if (kind != SavedKind::Int && kind != SavedKind::Float && kind != SavedKind::NumberText) continue;
    const SavedRange& range = info->range();
    // Some upper bounds are computed when asked for, such as the last opponent a save may point
    // at; for those the fixed maximum is not the real limit.
    const double upper = range.upper != nullptr ? range.upper() : range.max;
    for (const double bound : {range.min, upper}) {
      // Leaves out open ends and very large bounds. One past the gem limit of 2147483647 would not
      // fit an int, and at such sizes a float cannot show a step of 1.
      if (!std::isfinite(bound) || std::fabs(bound) > 1e9) continue;
      ++bounded;
      // Steps down from the lower bound and up from the upper one: a level range of 1 to 1000 is
      // tried with 0 and 1001.
      const double outside = bound == range.min ? bound - 1 : bound + 1;
      EXPECT_EQ(SavedValueChecks::Problem(EntryOf(*info, bound)), "") << info->key() << " at " << bound;
      EXPECT_NE(SavedValueChecks::Problem(EntryOf(*info, outside)), "") << info->key() << " at " << outside;
    }
  }
  // Guards against an empty pass: if the table were empty or its ranges were lost, the loop above
  // would check nothing and still succeed.
  EXPECT_GT(bounded, 40u) << "the table's ranges reach the import rules";
  // The table's families and private values are rules too.
  EXPECT_NE(SavedValueChecks::Problem(EntryOf(DataCtrl::EnemyRankLevel, 4)), "");
  // The key EntryOf builds for the family: the rank of 4 that an import refuses is read as 3, the
  // top of the range.
  store.SetInt("EnemyRankLevel_7", 4);
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(7), 3);
  // A read clamps to the same bound an import refuses past.
  store.SetInt(DataCtrl::Gem.key(), -3);
  EXPECT_EQ(DataCtrl::Gem, 0);
  // The same -3 that a read has just turned into 0 is refused outright by an import.
  EXPECT_NE(SavedValueChecks::Problem(EntryOf(DataCtrl::Gem, -3)), "");
}

TEST_F(DataCtrlTest, EveryKeyIsDeclaredOnceAndContinuousValuesAreTheTablesOwn) {
  std::set<std::string_view> keys;
  for (const SavedValueInfo* info : SavedValueInfo::All())
    EXPECT_TRUE(keys.insert(info->key()).second) << info->key() << " is declared twice";
  // A sample showing that the list is filled. It includes userCode, which is private in DataCtrl
  // but still has to be listed.
  for (const std::string_view key : {"gold", "gem", "userCode", "adsGachaRelicRemainTime", "Language"})
    EXPECT_TRUE(keys.contains(key)) << key;
  std::set<std::string_view> continuous;
  for (const SavedValueInfo* info : SavedValueInfo::All())
    if (info->durability() == SavedDurability::Continuous) continuous.insert(info->key());
  // Compared as whole sets, so a value newly marked continuous fails here as surely as one that
  // lost the mark; either change has to be made in this list too.
  EXPECT_EQ(continuous, (std::set<std::string_view>{"currentExp", "playTime", "playerCurrentHp",
                                                    "playerCurrentStamina"}));
}

}  // namespace
}  // namespace game
