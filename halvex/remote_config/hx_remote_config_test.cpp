/*
 * Checks the remote value table from registration to reading, mostly through the static
 * HXRemoteConfig calls and, where values are merged, through the manager that holds the same
 * table. A getter never fails outright, so many tests look at both the value returned and the
 * captured log to tell a real reading from a fallback. Each test counts on a fresh table: "Speed"
 * is registered as 2.0 in one and as "1.5" in another, and the first registration would win.
 */
#include "halvex/remote_config/hx_remote_config.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/text/culture.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {
namespace {

// gtest builds a new fixture for each test. Members are built in order and destroyed in reverse,
// so the engine exists before the log capture and outlives it.
struct RemoteConfigTest : ::testing::Test {
  engine::Engine engine;
  engine::LogCapture log;
};

TEST_F(RemoteConfigTest, ProjectDefaultsHoldEveryGameSetting) {
  for (const char* key :
       {"UseBalancing", "ParryWindowDuration", "ParryStaminaPercent", "DailyExtraMissionRewardAmount",
        "DailyExtraMissionReward", "DailyMissions", "NewProgressionLoop", "WindUpDuration",
        "DailyRewardAmount", "InputTutorial", "PremiumDailyGems", "ResourceEvents",
        "UpgradesLevelThresholdSignal", "HighestCostumeWeaponSignal", "HXRemoteConfig"}) {
    EXPECT_TRUE(HXRemoteConfig::GetValueByKey(key).has_value()) << key;
  }
  EXPECT_EQ(HXRemoteConfig::GetIntValue("HXRemoteConfig"), 1);
  EXPECT_EQ(HXRemoteConfig::GetStringValue("DailyRewardAmount"), "100_200_200_300_500_100_200_300_300_1000");
  // Looking up a key without an entry logs an error, so a count of zero also covers the reads
  // above.
  EXPECT_EQ(log.Count("error"), 0u);
}

TEST_F(RemoteConfigTest, FirstRegistrationWinsAndOverridesNeedAnEntry) {
  HXRemoteConfig::AddDefaultValue("Speed", 2.0);
  HXRemoteConfig::AddDefaultValue("Speed", 3.0);
  EXPECT_TRUE(log.Contains("[HX RemoteConfig] Default value already added to the dictionary: Speed"));
  EXPECT_EQ(HXRemoteConfig::GetDoubleValue("Speed"), 2.0);

  HXRemoteConfig::OverrideDefaultValue("Speed", 4.0);
  EXPECT_EQ(HXRemoteConfig::GetDoubleValue("Speed"), 4.0);
  // An override replaces an entry but never creates one, so a misspelled key ends in the log and
  // not in the table.
  HXRemoteConfig::OverrideDefaultValue("Missing", 1);
  EXPECT_TRUE(log.Contains("Can't override default because Missing doesn't exists in the dictionary."));
  HXRemoteConfig::AddDefaultValue("", 1);
  EXPECT_TRUE(log.Contains("ValuesDictionary or key is null"));
  EXPECT_FALSE(HXRemoteConfig::GetValueByKey("Missing").has_value());
}

TEST_F(RemoteConfigTest, IntegersRoundHalvesToEvenAndFailAsMinusOne) {
  // A stored number is rounded, a tie going to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A
  // text is not rounded: it must spell a whole number, blanks around it allowed, so "2.5" gives
  // the fallback -1. So does 1e12, which is beyond an int's 2147483647.
  const struct {
    HXValue value;
    int expected;
  } cases[] = {{2.5, 2},
               {3.5, 4},
               {-2.5, -2},
               {7, 7},
               {true, 1},
               {std::string("42"), 42},
               {std::string(" -8 "), -8},
               {std::string("2.5"), -1},
               {std::string("many"), -1},
               {1e12, -1}};
  int n = 0;
  for (const auto& c : cases) {
    // Each case needs its own key: with a shared one the first registration would win and later
    // cases would read 2.5.
    const std::string key = "Int" + std::to_string(n++);
    HXRemoteConfig::AddDefaultValue(key, c.value);
    EXPECT_EQ(HXRemoteConfig::GetIntValue(key), c.expected) << ToText(c.value, engine::Culture::Invariant());
  }
  log.Clear();
  EXPECT_EQ(HXRemoteConfig::GetIntValue("NoSuchKey"), -1);
  EXPECT_EQ(log.Count("NoSuchKey"), 1u);
}

TEST_F(RemoteConfigTest, BooleansAcceptTextsOneAndTrueOnly) {
  const struct {
    HXValue value;
    bool expected;
    // False is both a valid reading and the fallback, so only the log tells "0" from "yes".
    bool logged;
  } cases[] = {{std::string("1"), true, false},
               {std::string("0"), false, false},
               {std::string("True"), true, false},
               {std::string("FALSE"), false, false},
               {std::string("yes"), false, true},
               {0.0, false, false},
               {2.0, true, false},
               {true, true, false}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string key = "Bool" + std::to_string(n++);
    HXRemoteConfig::AddDefaultValue(key, c.value);
    // Cleared after the registration so that a match on the key can come only from the getter.
    log.Clear();
    EXPECT_EQ(HXRemoteConfig::GetBooleanValue(key), c.expected) << key;
    EXPECT_EQ(log.Contains(key), c.logged) << key;
  }
  EXPECT_FALSE(HXRemoteConfig::GetBooleanValue("NoSuchKey"));
  EXPECT_TRUE(log.Contains("NoSuchKey"));
}

TEST_F(RemoteConfigTest, FloatsAndDoublesReadThePlayersSeparators) {
  engine.SetCulture(engine::Culture::FromName("fr-FR"));
  HXRemoteConfig::AddDefaultValue("Half", std::string("0,5"));
  HXRemoteConfig::AddDefaultValue("Fetched", 0.25);  // a number from the service, shown the French way
  HXRemoteConfig::AddDefaultValue("Grouped", std::string("1 000,5"));
  HXRemoteConfig::AddDefaultValue("Word", std::string("fast"));
  EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat("Half"), 0.5f);
  EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat("Fetched"), 0.25f);
  EXPECT_EQ(HXRemoteConfig::GetDoubleValue("Grouped"), 1000.5);
  EXPECT_EQ(HXRemoteConfig::GetDoubleValue("Half"), 0.5);
  EXPECT_EQ(HXRemoteConfig::GetFloat("Word"), -1.0f);
  EXPECT_EQ(HXRemoteConfig::GetDoubleValue("Word"), -1.0);

  engine.SetCulture(engine::Culture::FromName("en-US"));
  // With both marks present the last one is the decimal mark: the comma groups and the dot starts
  // the fraction.
  HXRemoteConfig::AddDefaultValue("Dot", std::string("1,000.5"));
  EXPECT_EQ(HXRemoteConfig::GetDoubleValue("Dot"), 1000.5);
  EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat("Dot"), 1000.5f);
}

// The defaults and the service write "0.25"; a player's culture must not change what that reads as,
// while a value written the player's way still reads. Every game language's culture, and the comma
// cultures of many players besides.
TEST_F(RemoteConfigTest, InvariantNumbersReadTheSameUnderEveryCulture) {
  const char* cultures[] = {"ko-KR", "en-US", "ja-JP", "zh-CN", "ru-RU", "es-ES", "fr-FR",
                            "uk-UA", "vi-VN", "pt-BR", "de-DE", "it-IT", "id-ID"};
  // The project already registers ParryWindowDuration and WindUpDuration, as the first test shows,
  // and the first registration wins. These two calls therefore leave the table alone, and the
  // expectations below hold only while the project's own values read as 0.25 and 0.5.
  HXRemoteConfig::AddDefaultValue("ParryWindowDuration", std::string("0.25"));
  HXRemoteConfig::AddDefaultValue("WindUpDuration", std::string("0.5"));
  HXRemoteConfig::AddDefaultValue("Speed", std::string("1.5"));
  HXRemoteConfig::AddDefaultValue("Big", std::string("1000.5"));
  HXRemoteConfig::AddDefaultValue("Fetched", 0.25);
  int n = 0;
  for (const char* name : cultures) {
    SCOPED_TRACE(name);
    const engine::Culture& culture = engine::Culture::FromName(name);
    engine.SetCulture(culture);
    for (const char* key : {"ParryWindowDuration", "Fetched"}) {
      EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat(key), 0.25f) << key;
      EXPECT_EQ(HXRemoteConfig::GetDoubleValue(key), 0.25) << key;
    }
    EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat("WindUpDuration"), 0.5f);
    EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat("Speed"), 1.5f);
    EXPECT_EQ(HXRemoteConfig::GetDoubleValue("Big"), 1000.5);
    // The player's own way of writing one half and a thousand and a half.
    const std::string half = "0" + culture.decimalSeparator + "5";
    // In de-DE this is "1.000,5" and in en-US "1,000.5". Both marks appear, so the last one
    // decides and each reads as 1000.5. Where a culture groups with a no-break space, the reader
    // drops it first.
    const std::string grouped = "1" + culture.groupSeparator + "000" + culture.decimalSeparator + "5";
    // Fresh keys on each pass, since an existing entry would keep the previous culture's text. The
    // increment sits in the second initialiser, which runs after the first, so both keys carry the
    // same number.
    const std::string halfKey = "Half" + std::to_string(n), groupedKey = "Grouped" + std::to_string(n++);
    HXRemoteConfig::AddDefaultValue(halfKey, half);
    HXRemoteConfig::AddDefaultValue(groupedKey, grouped);
    EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat(halfKey), 0.5f) << half;
    EXPECT_EQ(HXRemoteConfig::GetDoubleValue(halfKey), 0.5) << half;
    EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat(groupedKey), 1000.5f) << grouped;
    EXPECT_EQ(HXRemoteConfig::GetDoubleValue(groupedKey), 1000.5) << grouped;
  }
}

// What an answer may put in the table and what the getters then read are one reading of the text,
// the same in every culture: "0,25" is a quarter in en-US too, "2,500.5" is not refused in fr-FR, and a
// text that could mean two numbers is refused instead of read one way by the check and another by a
// getter.
TEST_F(RemoteConfigTest, TheValueCheckAndTheGettersReadARemoteTextAlikeInEveryCulture) {
  HXRemoteConfigManager& manager = *HXRemoteConfigManager::Instance();
  // This key has a project default as well, so the 0.5 expected after a refusal is the project's
  // value.
  manager.AddDefaultValue("WindUpDuration", std::string("0.5"));
  const struct {
    const char* text;
    double expected;  // the default 0.5 when refused
    // The refused rows fail for different reasons: "2,500" is ambiguous, "1,2.5", "1.5.5" and
    // "12,34,5" have groups that are not three digits long, and "-1" is negative where the default
    // is not.
    bool refused;
  } cases[] = {{"0,25", 0.25, false},      {"1,5", 1.5, false},        {"2,500.5", 2500.5, false},
               {"1 000,5", 1000.5, false}, {"1.000,5", 1000.5, false}, {"1,000,000", 1e6, false},
               {"0.125", 0.125, false},    {"2,500", 0.5, true},       {"1,2.5", 0.5, true},
               {"1.5.5", 0.5, true},       {"12,34,5", 0.5, true},     {"-1", 0.5, true}};
  for (const char* culture : {"en-US", "fr-FR", "de-DE", "ru-RU"}) {
    engine.SetCulture(engine::Culture::FromName(culture));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(culture) + " " + c.text);
      log.Clear();
      // A merge first puts every key back to its default, so a refused text reads as 0.5 and not
      // as the value the previous row left: "2,500" comes right after "0.125".
      manager.ApplyRemoteValues({{"WindUpDuration", std::string(c.text)}});
      EXPECT_EQ(log.Contains("Remote value refused: WindUpDuration"), c.refused);
      EXPECT_EQ(HXRemoteConfig::GetDoubleValue("WindUpDuration"), c.expected);
      EXPECT_FLOAT_EQ(HXRemoteConfig::GetFloat("WindUpDuration"), static_cast<float>(c.expected));
    }
  }
}

// A key whose default is not negative refuses negative values, unless the key says it takes them.
TEST_F(RemoteConfigTest, NegativeValuesPassWhereTheKeyAllowsThem) {
  HXRemoteConfigManager& manager = *HXRemoteConfigManager::Instance();
  manager.AddDefaultIfAbsent("RevenueAmountIncrementer", 0.0);
  manager.AllowNegative("RevenueAmountIncrementer");
  manager.AddDefaultIfAbsent("HXLogLevel", 0);
  manager.AllowNegative("HXLogLevel");
  manager.AddDefaultIfAbsent("RevenueEventFrequency", 1);
  // One comma before a single digit is a decimal mark, so "-250,5" is -250.5. The -1.0 fits a
  // whole default since it lies within an int.
  manager.ApplyRemoteValues({{"RevenueAmountIncrementer", std::string("-250,5")},
                             {"HXLogLevel", -1.0},
                             {"RevenueEventFrequency", -3.0}});
  EXPECT_EQ(HXRemoteConfig::GetDoubleValue("RevenueAmountIncrementer"), -250.5);
  EXPECT_EQ(HXRemoteConfig::GetIntValue("HXLogLevel"), -1);
  EXPECT_EQ(HXRemoteConfig::GetIntValue("RevenueEventFrequency"), 1);
  EXPECT_TRUE(log.Contains("Remote value refused: RevenueEventFrequency"));
}

TEST_F(RemoteConfigTest, TheTableReportsItselfFinalOneFrameAfterStart) {
  std::vector<bool> reports;
  // Subscribing comes before the first step so that no report can be missed.
  engine::Subscription sub =
      HXRemoteConfig::Callbacks()->OnInitialized.Subscribe([&](bool success) { reports.push_back(success); });
  engine.Step();  // the manager created on demand starts in this frame
  EXPECT_TRUE(reports.empty());
  engine.Step();
  EXPECT_EQ(reports, std::vector<bool>{false});
  // More frames must not bring a second report.
  engine.RunFrames(5);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(HXRemoteConfig::GetStringValue("NoSuchKey"), "");
}

}  // namespace
}  // namespace halvex
