/*
 * Checks the choice controller and the menu's clamping without building a console: the controller
 * is fed JSON text, and ClampAxis is static. The first test is one sequence on one controller, so
 * its steps depend on those before them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "halvex/qa/hx_qa_manual_config_controller.h"
#include "halvex/qa/hx_qa_mode_console.h"

namespace halvex {
namespace {

// c1 and c2 share a name and so form one test, while u1 has no cohort name. k3 has no build but a
// device id, and x1 is of a type that is left out.
constexpr const char* kVariables = R"([
  {"id":"c1","type":"ABTEST","name":"T","cohort_name":"T A"},
  {"id":"c2","type":"ABTEST","name":"T","cohort_name":"T B"},
  {"id":"u1","type":"ABTEST","name":"U"},
  {"id":"k1","type":"CONFIG","name":"approved","status":"APPROVED","build":"1.10"},
  {"id":"k2","type":"CONFIG","name":"draft","status":"DRAFT","build":"1.2"},
  {"id":"k3","type":"CONFIG","name":"mine","status":"APPROVED","device_id":"dev"},
  {"id":"x1","type":"OTHER","name":"ignored"}])";

TEST(HXQAManualConfigController, CohortsOfOneTestExcludeEachOtherAndLiveTakesApprovedSharedConfigs) {
  HXQAManualConfigController controller;
  // "gone" is not in the answer, so it drops out of the enabled ids.
  controller.Load(kVariables, R"([{"id":"k2"},{"id":"gone"}])");
  EXPECT_EQ(controller.enabledVariableIds, (std::set<std::string>{"k2"}));
  std::vector<std::string> groups;
  for (const auto& [build, ids] : controller.GroupedConfigs) groups.push_back(build);
  // k3 without a build falls under "Global". As plain text "1.10" would sort before "1.2"; the
  // builds are compared by number.
  EXPECT_EQ(groups, (std::vector<std::string>{"Global", "1.2", "1.10"}));

  controller.ToggleCohort("c1", true);
  controller.ToggleCohort("u1", true);
  controller.ToggleCohort("c2", true);
  // c2 replaced c1 of the same test; u1 of another test and k2 stay.
  EXPECT_EQ(controller.enabledVariableIds, (std::set<std::string>{"c2", "u1", "k2"}));
  controller.Live();
  EXPECT_TRUE(controller.isLiveMode);
  // Live swaps the configurations but keeps the cohorts: the draft k2 goes, k1 comes, and k3 stays
  // out because of its device id.
  EXPECT_EQ(controller.enabledVariableIds, (std::set<std::string>{"c2", "u1", "k1"}));
  EXPECT_EQ(controller.CountText(), "3 selected");

  const auto live = controller.Submit(HXQAMode::unknown, "[]");
  EXPECT_EQ(live.mode, HXQAMode::auto_);
  EXPECT_FALSE(live.unchanged);
  const auto ids = nlohmann::json::parse(live.enabledText);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0]["id"], "c2");  // cohorts first, then configurations, each in answer order
  EXPECT_EQ(ids[1]["id"], "u1");
  EXPECT_EQ(ids[2]["id"], "k1");
  // Same mode and same text as stored, hence unchanged.
  EXPECT_TRUE(controller.Submit(HXQAMode::auto_, live.enabledText).unchanged);

  controller.ToggleConfig("k3", true);
  EXPECT_FALSE(controller.isLiveMode);
  EXPECT_FALSE(controller.Submit(HXQAMode::auto_, live.enabledText).unchanged);
  controller.ClearAll();
  EXPECT_EQ(controller.Submit(HXQAMode::manual, "[]").enabledText, "[]");
}

TEST(HXQAManualConfigController, OnlyAnArrayIsAnAnswer) {
  HXQAManualConfigController controller;
  // The object holds a node that would be valid inside an array, so the outer type alone rejects
  // it.
  for (const char* answer : {R"({"a":{"id":"k1","type":"CONFIG","name":"n"}})", "<html>", "", "[[[[[["}) {
    controller.Load(answer, "[]");
    EXPECT_TRUE(controller.allConfigs.empty()) << answer;
    EXPECT_TRUE(controller.ABTests.empty()) << answer;
  }
}

TEST(HXQAModeConsole, TheFloatingMenusClampRangeNeverInverts) {
  const struct {
    float position, parent, menu, expected;
  } cases[] = {{-500, 1280, 400, -500}, {10, 1280, 400, -40}, {-2000, 1280, 400, -840},
               {-300, 300, 600, -40},   {50, 300, 600, -40},  {-1000, 300, 600, -40}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(HXQAModeConsole::ClampAxis(c.position, c.parent, c.menu), c.expected)
        << c.position << " in " << c.parent << " with " << c.menu;
  }
}

}  // namespace
}  // namespace halvex
