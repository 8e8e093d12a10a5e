#include "halvex/core/hx_module_settings.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace halvex {
namespace {

// A settings file edited by hand: a member of the wrong type keeps its built-in value and says so in
// one line naming the file, the member and what belongs there; broken JSON gives its position.
TEST(HXModuleSettings, WronglyTypedMembersKeepTheirDefaultAndAreNamed) {
  engine::LogCapture log;
  const auto settings = HXModuleSettings::Parse(
      R"({"logEnabled": "yes", "LogColor": 7, "moduleInfo": {"Plugins": "one", "IsBeta": true}})",
      "HXTest.json");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->logEnabled);
  EXPECT_EQ(settings->logColor, 0xFFFFFFu);
  EXPECT_TRUE(settings->moduleInfo.Plugins.empty());
  EXPECT_TRUE(settings->moduleInfo.IsBeta);
  EXPECT_TRUE(log.Contains("[HX] settings file HXTest.json: \"logEnabled\" must be true or false"));
  EXPECT_TRUE(log.Contains("[HX] settings file HXTest.json: \"LogColor\" must be a text"));
  EXPECT_TRUE(log.Contains("[HX] settings file HXTest.json: \"Plugins\" must be an array of texts"));

  EXPECT_EQ(HXModuleSettings::Parse("{\n\"a\": tru\n}", "HXTest.json"), nullptr);
  EXPECT_TRUE(log.Contains("[HX] settings file HXTest.json: syntax error at line 2, column"));
}

}  // namespace
}  // namespace halvex
