/*
 * Plays short command scripts against the driver and checks the JSON lines and the exit code that
 * come back. Tests start from the options of InGame(), change what they need and mostly hand them
 * to RunScript, which returns the parsed output. Queries and refused commands print a line while
 * many others print nothing, so a test's line indexes follow the order of the printing commands
 * and shift when one is added. The tests about refused options and the locked save create the
 * driver directly, since they need its error text or a driver that stays alive.
 */
#include "driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/testing/driver_script.h"
#include "engine/store/pref_store.h"
#include "engine/store/testing/temp_folder.h"

namespace game {
namespace {

using Json = nlohmann::json;

// One parsed entry for each line printed, in script order. A refused command adds an entry with an
// "error" key and turns the exit code to 1, but the script carries on.
struct ScriptRun {
  int exitCode = 0;
  std::vector<Json> lines;
};

ScriptRun RunScript(DriverOptions options, const std::string& script) {
  testing::DriverScriptRun played = testing::RunDriverScript(std::move(options), script);
  return {played.exitCode, std::move(played.lines)};
}

// A fixed clock, offset and culture make dates and number formats the same on every machine; the
// expected dates below are worked out from this noon.
DriverOptions InGame() {
  DriverOptions options;
  options.startInGame = true;
  options.now = "2024-03-07T12:00:00Z";
  options.tzOffsetMinutes = 0;
  options.culture = "en-US";
  options.remoteOverrides = {
      {"InputTutorial", "0"}};  // a returning player's menus; the tutorial has its own tests
  return options;
}

// The # line prints nothing, so just the two queries answer: 59 seconds waited give a playTime of
// 59, stored as an int.
TEST(Driver, PlayTimeGrowsWithGameTimeAndQueriesPrintOneJsonLineEach) {
  const ScriptRun run =
      RunScript(InGame(),
                "tap autoTouchBtn\n# a minute less one second, played by hand\nwait 59\nprefs playTime gold\n"
                "active GameHolder\n");
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[0]["prefs"]["playTime"], (Json{{"type", "int"}, {"value", 59}}));
  // A key that was never stored is still listed, with a null type, and asking for it does not
  // count as a failure.
  EXPECT_EQ(run.lines[0]["prefs"]["gold"]["type"], nullptr);
  EXPECT_EQ(run.lines[1]["active"], true);
  EXPECT_EQ(run.exitCode, 0);
}

// The first back key opens the quit question and the second closes it again. Without the second,
// the question would cover attackBtn, the tap would be refused and the exit code would not be 0.
TEST(Driver, TheBackKeyAndTheFightButtonsAreDriven) {
  const ScriptRun run = RunScript(
      InGame(),
      "tap autoTouchBtn\nframes 2\nkey back\nactive ExitGamePanel\nkey back\ntap attackBtn\nwait 1\ndump\n");
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[0]["active"], true);
  for (const auto& manager : run.lines[1]["dump"]) {
    if (manager["kind"] == "OpponentManager") {
      EXPECT_LT(manager["fields"]["opponentHp"].get<double>(), 15.0);
    }
  }
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Driver, APanelOrALockCoversTheButtonsUnderItAndTheCommandSaysSo) {
  const ScriptRun run = RunScript(InGame(),
                                  "frames 2\n"
                                  "pref-set gem int 100\n"
                                  "tap BottomBtn1\n"  // the upgrades, over the fight buttons
                                  "tap attackBtn\n"
                                  "press parryBtn\n"
                                  "tap upgradeFrames5/btnImage\n"  // the locked super-critical rows
                                  "press upgradeFrames6/btnImage\n"
                                  "wait 1\n"
                                  "prefs gem playerSuperCriticalPowerLv\n"
                                  "key back\n"
                                  "tap attackBtn\n"
                                  "wait 1\n"
                                  "dump\n");
  ASSERT_EQ(run.lines.size(), 6u);
  const struct {
    const char* button;
    const char* cover;
  } covered[] = {{"attackBtn", "upgradePanel"},
                 {"parryBtn", "upgradePanel"},
                 {"upgradeFrames5/btnImage", "lockImage0"},
                 {"upgradeFrames6/btnImage", "lockImage1"}};
  // The table is in the order of the refused commands, so its index is also the line index. Each
  // error must name both the button asked for and what covers it.
  for (size_t i = 0; i < std::size(covered); ++i) {
    SCOPED_TRACE(covered[i].button);
    const std::string error = run.lines[i]["error"];
    EXPECT_NE(error.find(std::string("\"") + covered[i].button + "\" is covered by"), std::string::npos)
        << error;
    EXPECT_NE(error.find(covered[i].cover), std::string::npos) << error;
  }
  EXPECT_EQ(run.lines[4]["prefs"]["gem"]["value"], 100);  // nothing bought through the lock
  EXPECT_EQ(run.lines[4]["prefs"]["playerSuperCriticalPowerLv"]["type"], nullptr);
  for (const auto& manager : run.lines[5]["dump"]) {
    if (manager["kind"] == "OpponentManager") {
      EXPECT_LT(manager["fields"]["opponentHp"].get<double>(), 15.0);  // closed, the attack lands
    }
  }
  // The four refusals alone make the exit code 1; the commands after them still ran.
  EXPECT_EQ(run.exitCode, 1);
}

// Back closes one thing at a time: first the open options, and only with nothing left open does it
// bring up the quit question.
TEST(Driver, EscapeClosesTheOptionsBeforeAskingAndAConfirmedQuitEndsTheRun) {
  const ScriptRun run = RunScript(InGame(),
                                  "frames 2\n"
                                  "tap OptionBtn\n"
                                  "tap attackBtn\n"  // the open options take the pointer
                                  "key back\n"
                                  "active optionPanel\n"
                                  "active ExitGamePanel\n"
                                  "key back\n"
                                  "active ExitGamePanel\n"
                                  "tap attackBtn\n"  // the question waits for its answer
                                  "tap confirmBtn\n"
                                  "active GameHolder\n");
  // Two refused taps, three active queries and the quit line make six; a seventh would mean that
  // the query after confirmBtn was still played.
  ASSERT_EQ(run.lines.size(), 6u);
  EXPECT_NE(run.lines[0]["error"].get<std::string>().find("covered by"), std::string::npos);
  EXPECT_EQ(run.lines[1]["active"], false);  // Escape closed the options ...
  EXPECT_EQ(run.lines[2]["active"], false);  // ... and asked nothing
  EXPECT_EQ(run.lines[3]["active"], true);   // with nothing open it asks
  EXPECT_NE(run.lines[4]["error"].get<std::string>().find("covered by"), std::string::npos);
  EXPECT_EQ(run.lines[5], (Json{{"quit", true}}));  // and the lines after the answer never run
}

// The back key toggles the question on the title: opened, closed, then opened a third time so that
// confirmBtn can be reached. The refused tap on ScreenButton in between shows that the question
// takes the pointer here too.
TEST(Driver, TheTitleAsksBeforeQuitting) {
  DriverOptions options = InGame();
  options.startInGame = false;
  const ScriptRun run = RunScript(options,
                                  "frames 2\n"
                                  "key back\n"
                                  "active ExitGamePanel\n"
                                  "tap ScreenButton\n"  // the game does not start under the question
                                  "key back\n"
                                  "active ExitGamePanel\n"
                                  "key back\n"
                                  "tap confirmBtn\n"
                                  "frames 1\n");
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_EQ(run.lines[0]["active"], true);
  EXPECT_NE(run.lines[1]["error"].get<std::string>().find("covered by"), std::string::npos);
  EXPECT_EQ(run.lines[2]["active"], false);
  EXPECT_EQ(run.lines[3], (Json{{"quit", true}}));
}

// The last two commands are valid on purpose: the text of TestText arriving as the fourth line
// shows that three failures did not stop the script, yet the exit code still reports them.
TEST(Driver, BadCommandsPrintAnErrorAndTheScriptGoesOn) {
  const ScriptRun run = RunScript(InGame(), "jump\nwait soon\ntext NoSuchNode\nframes 2\ntext TestText\n");
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_EQ(run.lines[0]["error"], "unknown command \"jump\"");
  EXPECT_EQ(run.lines[1]["error"], "usage: wait SECONDS");
  EXPECT_EQ(run.lines[2]["error"], "no node named \"NoSuchNode\"");
  EXPECT_EQ(run.lines[3]["text"], "TEST");
  EXPECT_EQ(run.exitCode, 1);
}

// Both values are seeded before the restart and read after it, so they must come from the save and
// not from memory.
TEST(Driver, SeededSaveSurvivesARestartAndTheClockMoves) {
  const ScriptRun run = RunScript(InGame(),
                                  "pref-set gold text 1234.5\n"
                                  "pref-set playerCriticalPower float 2.5\n"
                                  "restart\n"
                                  "prefs gold playerCriticalPower\n"
                                  "clock +86400\n"
                                  "focus off\n"
                                  "prefs LastPlayedDate\n"
                                  "log\n");
  ASSERT_EQ(run.lines.size(), 3u);
  // A text pref comes back as a JSON string even when it looks like a number, a float pref as a
  // number. 2.5 has an exact float form, so plain equality holds.
  EXPECT_EQ(run.lines[0]["prefs"]["gold"]["value"], "1234.5");
  EXPECT_EQ(run.lines[0]["prefs"]["playerCriticalPower"]["value"], 2.5);
  // Noon on 7 March plus 86400 seconds is noon on 8 March; the stored value keeps the day and sets
  // the time to midnight.
  EXPECT_EQ(run.lines[1]["prefs"]["LastPlayedDate"]["value"], "03/08/2024 00:00:00");
  // The line may stand anywhere among the other log entries, so the whole log is searched.
  bool sawDateLine = false;
  for (const auto& line : run.lines[2]["log"]) sawDateLine |= line["text"] == "[DEBUG] Set Last played date!";
  EXPECT_TRUE(sawDateLine);
}

TEST(Driver, RemoteOverridesReachTheGameSettings) {
  DriverOptions options = InGame();
  // Replaces the whole list from InGame(), the InputTutorial entry included. The value goes in as
  // text and must come out of the dump as a number.
  options.remoteOverrides = {{"WindUpDuration", "0.75"}};
  const ScriptRun run = RunScript(options, "frames 2\ndump\n");
  ASSERT_EQ(run.lines.size(), 1u);
  bool found = false;
  for (const auto& manager : run.lines[0]["dump"]) {
    if (manager["kind"] == "GameConfig") {
      found = true;
      EXPECT_EQ(manager["fields"]["isInit"], true);
      EXPECT_FLOAT_EQ(manager["fields"]["windUpDuration"].get<float>(), 0.75f);
    }
  }
  // Without this flag the loop would pass unnoticed if the dump held no GameConfig at all.
  EXPECT_TRUE(found);
}

// The reason must name the option at fault. The options are built afresh in between, so the second
// refusal can only come from the language.
TEST(Driver, WrongOptionsAreRefusedWithAReason) {
  std::string error;
  DriverOptions options = InGame();
  options.now = "tomorrow";
  EXPECT_EQ(Driver::Create(options, error), nullptr);
  EXPECT_NE(error.find("--now"), std::string::npos);
  options = InGame();
  options.deviceLanguage = "Klingon";
  EXPECT_EQ(Driver::Create(options, error), nullptr);
  EXPECT_NE(error.find("--device-language"), std::string::npos);
}

// One game per save: a second driver on the same folder stops at once, naming it; a pref-set beyond a
// float's range is refused rather than stored as an infinity.
TEST(Driver, ASecondDriverOnTheSameSaveIsRefusedAndNonFiniteFloatsAreNotStored) {
  // A folder of this run's own: parallel runs of the suite never share it.
  const engine::TempFolder dirParent;
  const std::filesystem::path dir = dirParent / "arenhold-driver-lock-test";
  std::filesystem::remove_all(dir);
  DriverOptions options = InGame();
  options.dataDir = dir;
  std::string error;
  auto first = Driver::Create(options, error);
  ASSERT_NE(first, nullptr) << error;
  // The first driver is still alive here and holds the folder; the same options were accepted a
  // moment ago, so only the lock can refuse them.
  EXPECT_EQ(Driver::Create(options, error), nullptr);
  EXPECT_NE(error.find("the data folder " + dir.string() + " is in use by another Arenhold process"),
            std::string::npos)
      << error;

  std::ostringstream out;
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The key must be
  // absent afterwards, not stored with some replacement.
  EXPECT_FALSE(first->Execute("pref-set BGMVolume float 1e39", out));
  EXPECT_NE(out.str().find("beyond the range of a float"), std::string::npos) << out.str();
  EXPECT_FALSE(first->app().prefs().HasKey("BGMVolume"));
  // Destroying the driver is what frees the folder. The next one is a temporary that ends with its
  // own statement, so no driver is left when the folder is removed.
  first.reset();
  EXPECT_NE(Driver::Create(options, error), nullptr) << "free again once the first one ended: " << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Completing a video works only while one is playing: the first attempt is refused, the second,
// after the offer and the tap, answers with the placement it was played for.
TEST(Driver, AScriptPlaysTheRewardedVideoOfAFreeDraw) {
  DriverOptions options = InGame();
  options.remoteOverrides = {{"InputTutorial", "0"}};  // the gacha's button shows past the tutorial
  const ScriptRun run = RunScript(options,
                                  "frames 2\n"
                                  "tap BottomBtn4\n"
                                  "rv complete\n"  // nothing plays yet: an error line
                                  "rv offer\n"
                                  "wait 1\n"  // the button sees the video on offer within the second
                                  "tap weaponGachaBtnRv\n"
                                  "rv complete\n"
                                  "prefs adsSum adsGachaWeaponRemainTime\n"
                                  "text weaponGachaBtnRv/btnText\n");
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_TRUE(run.lines[0].contains("error"));
  EXPECT_EQ(run.lines[1]["placement"], "AdsWeaponGacha");
  // A count of 1 shows that the refused completion added nothing.
  EXPECT_EQ(run.lines[2]["prefs"]["adsSum"]["value"], 1);
  // The wait until the next free draw is kept in seconds, and the button shows the same figure as
  // minutes: 300 reads 5:00.
  EXPECT_EQ(run.lines[2]["prefs"]["adsGachaWeaponRemainTime"]["value"], 300);
  EXPECT_EQ(run.lines[3]["text"], "5:00");
  // Comes from the deliberate early completion alone; the other commands all succeed.
  EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
}  // namespace game
