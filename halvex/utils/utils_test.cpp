/*
 * Checks the small SDK helpers on inputs they must tolerate: odd version texts, short system
 * descriptions, unreadable dates and malformed service answers. Most are pure functions called
 * with tables of cases. The date and app checks also capture the log, and the app check needs a
 * live platform object because the helper finds its settings through it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "halvex/utils/current_platform.h"
#include "halvex/utils/date_utils.h"
#include "halvex/utils/hx_app_checker.h"
#include "halvex/utils/localisation_utils.h"
#include "halvex/utils/simple_json_helpers.h"
#include "halvex/utils/version_utils.h"
#include "platform/platform.h"

namespace halvex {
namespace {

TEST(VersionUtilsTest, MissingPartsAreZeroAndSuffixesNeverThrow) {
  using R = CompareVersionResult;
  // Parts compare as numbers, so 1.10 is above 1.9 because 10 is above 9. A part without leading
  // digits counts as 0, which puts abc below 1, and the 23-digit part must neither throw nor wrap
  // around to a small number.
  const struct {
    const char *a, *b;
    R expected;
  } cases[] = {{"1.2.0", "1.2.0", R::Equal},       {"1.2", "1.2.0", R::Equal},
               {"1.10", "1.9", R::FirstIsGreater}, {"0.1.0", "1.2.0-beta", R::SecondIsGreater},
               {"1.2.0-beta", "1.2.0", R::Equal},  {"", "0", R::Equal},
               {"abc", "1", R::SecondIsGreater},   {"99999999999999999999999.1", "1", R::FirstIsGreater},
               {"2", "1.9.9", R::FirstIsGreater}};
  for (const auto& c : cases)
    EXPECT_EQ(VersionUtils::CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(CurrentPlatformTest, TheOsVersionIsTheThirdWordOrNothing) {
  EXPECT_EQ(CurrentPlatform::GetOsVersion("Android OS 13 / API-33 (TP1A)"), "13");
  EXPECT_EQ(CurrentPlatform::GetOsVersion("Linux 6.1.0 x86_64"), "x86_64");
  EXPECT_EQ(CurrentPlatform::GetOsVersion("Linux 6.1"), "");
  EXPECT_EQ(CurrentPlatform::GetOsVersion(""), "");
  // The cut at the slash comes before the split: A B is left, two words, so C and D never count.
  EXPECT_EQ(CurrentPlatform::GetOsVersion("A B/C D"), "");
}

TEST(LocalisationUtilsTest, PrivacyLawListsAndAnswers) {
  const struct {
    const char* country;
    bool gdpr, eea;
  } cases[] = {{"FR", true, true}, {"GB", true, true},  {"NO", true, true},   {"IS", true, true},
               {"LI", true, true}, {"CH", false, true}, {"US", false, false}, {"fr", true, true}};
  // The lower-case fr row shows that the lists accept a code in either case.
  for (const auto& c : cases) {
    EXPECT_EQ(LocalisationUtils::isGDPRApplied({c.country, ""}), c.gdpr) << c.country;
    EXPECT_EQ(LocalisationUtils::isEEA({c.country, ""}), c.eea) << c.country;
  }
  auto record = LocalisationUtils::ParseAnswer(R"({"country_code":"us","region_code":"ca"})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->countryCode, "US");
  EXPECT_EQ(record->regionCode, "CA");
  EXPECT_FALSE(LocalisationUtils::ParseAnswer("<html>"));
  EXPECT_FALSE(LocalisationUtils::ParseAnswer(R"({"country_code":7})"));
}

TEST(SimpleJsonHelpersTest, NodesBecomeBooleansDoublesOrTexts) {
  const auto json = nlohmann::ordered_json::parse(R"([true, 2.5, 7, "x", null, {"a":1}])");
  EXPECT_EQ(SimpleJsonHelpers::GetObjectFromJsonNode(json[0]), HXValue(true));
  EXPECT_EQ(SimpleJsonHelpers::GetObjectFromJsonNode(json[1]), HXValue(2.5));
  EXPECT_EQ(SimpleJsonHelpers::GetObjectFromJsonNode(json[2]), HXValue(7.0));
  EXPECT_EQ(SimpleJsonHelpers::GetObjectFromJsonNode(json[3]), HXValue(std::string("x")));
  // A null node gives the empty text, not the word null.
  EXPECT_EQ(SimpleJsonHelpers::GetObjectFromJsonNode(json[4]), HXValue(std::string()));
  EXPECT_EQ(SimpleJsonHelpers::GetObjectFromJsonNode(json[5]), HXValue(std::string(R"({"a":1})")));
}

TEST(DateUtilsTest, InvariantDatesReadAndOthersWarn) {
  // The capture has to exist before the conversion that logs the warning.
  engine::LogCapture log;
  EXPECT_EQ(DateUtils::ConvertInvariant("03/07/2024 14:05:09"), engine::DateTime(2024, 3, 7, 14, 5, 9));
  EXPECT_EQ(DateUtils::ConvertInvariant("yesterday"), engine::DateTime::MinValue());
  EXPECT_TRUE(log.Contains("Current date is not stored with InvariantCulture format!"));
}

TEST(HXAppCheckerTest, InstalledAppsComeFromTheSettings) {
  engine::LogCapture log;
  EXPECT_FALSE(HXAppChecker::IsAppInstalled("com.halvex.qa"));  // no platform at all
  engine::Settings settings;
  // The space after the comma is deliberate: the entry must match without it.
  settings.installedApps = "org.other, com.halvex.qa";
  // Constructing the platform is enough to make it the current one, which changes the answer for
  // the same identifier.
  platform::Platform services(settings, {}, nullptr);
  EXPECT_TRUE(HXAppChecker::IsAppInstalled("com.halvex.qa"));
  // A mere prefix of a listed identifier does not match.
  EXPECT_FALSE(HXAppChecker::IsAppInstalled("com.halvex"));
  EXPECT_TRUE(log.Contains("[DebugMode] App is installed: True"));
}

}  // namespace
}  // namespace halvex
