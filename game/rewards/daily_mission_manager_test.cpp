/*
 * Drives the daily missions inside a whole game whose clock, saved values and network the fixture
 * controls, and checks the drawn set, progress, claims, chests, the change of day and the saved
 * text. A test calls Start to build and run a new game, then acts on the live DailyMissionManager
 * and compares its fields, the scene's widgets and the stored record. Reports and claims reach the
 * store only at a frame's end, so a test runs a frame or calls Save before it reads the store. The
 * trusted clock runs 25 hours ahead of the device, which is why the expected days differ from the
 * device's date. The last test needs no game and takes a record through Write and Parse alone.
 */
#include "game/rewards/daily_mission_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/net/switched_http.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/timer_manager.h"
#include "game/presentation/message_manager.h"
#include "game/rewards/daily_mission_record.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// The members depend on each other in declaration order: the publisher wraps the api and the
// network wraps the publisher. The game is declared last, so it is destroyed first, while the
// network its options point to still exists.
struct DailyMissionTest : ::testing::Test {
  // The clock reads through the game pointer at each call, so the api must not ask for the time
  // before Start has assigned the game.
  devserver::PublisherApi api{{}, [this] { return game->device.UtcNow(); }};
  devserver::InProcessHttp publisher{api};
  engine::SwitchedHttp network{publisher, true};
  std::unique_ptr<testing::Scenario> game;

  // A game on 7 March 2024 at noon UTC; `before` runs on the store before the start.
  void Start(uint64_t seed = 11, const std::function<void(engine::PrefStore&)>& before = {}) {
    GameOptions options;
    options.http = &network;
    options.settings.apiHost = "http://publisher.local";
    options.seed = seed;
    game.reset();  // one game at a time: the saved values follow the live one
    game = std::make_unique<testing::Scenario>(options, testing::Scenario::Touch::ByHand);
    game->device.SetUtcOffset(TimeSpan());
    game->device.SetUtcNow(DateTime(2024, 3, 7, 12, 0, 0, DateTimeKind::Utc));
    game->prefs().SetString("LastPlayedDate", "03/07/2024 00:00:00");
    // Runs after the default date is stored, so a test can override it, and before the game
    // starts, so the missions load what the test has put there.
    if (before) before(game->prefs());
    game->StartInGame();
    // The missions start up after kStartDelaySeconds, which is 1, so 1.5 seconds leave the set
    // loaded or drawn before a test looks at it.
    game->Seconds(1.5);  // past the missions' start-up
  }

  DailyMissionManager& missions() { return *DailyMissionManager::instance; }
  // Returns copies in row order, so a list taken from one game can still be compared after Start
  // has replaced that game.
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const DailyMissionData& m : missions().activeMissions) ids.push_back(m.missionId);
    return ids;
  }
  // The position is also the mission's row in missionGameobjects; -1 means the mission is not in
  // today's set.
  int Index(const std::string& id) {
    const std::vector<std::string> ids = Ids();
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  }
  // Puts `id` in shown row 3 of today's set, fresh, as if drawn.
  DailyMissionData& Place(const std::string& id) {
    DailyMissionData fresh;
    for (const DailyMissionData& m : missions().allMissions) {
      if (m.missionId == id) fresh = m;
    }
    // A catalogue target of 0 gets a plain 100 here, because a record with a target of 0 is
    // refused when it is read back.
    if (fresh.targetAmount == 0) fresh.targetAmount = 100;
    const int at = Index(id);
    // The old entry goes before the fresh one is inserted, since a record holding one id twice
    // cannot be read back.
    if (at >= 0) missions().activeMissions.erase(missions().activeMissions.begin() + at);
    missions().activeMissions.insert(missions().activeMissions.begin() + DailyMissionManager::kHiddenRows,
                                     fresh);
    missions().activeMissions.pop_back();
    missions().UpdateDescriptions();
    // The reference points into the activeMissions vector, so it holds only until the set is drawn
    // or rearranged again.
    return missions().activeMissions[DailyMissionManager::kHiddenRows];
  }
  engine::Button* Button(const char* name) {
    return game->engine().Find(name)->GetComponent<engine::Button>();
  }
  // Reads the stored text with the game's own parser, so an empty result means that the next start
  // could not read it either. It shows the last write, not changes still waiting for the end of
  // the frame.
  std::optional<DailyMissionRecord> Saved() {
    std::string error;
    return DailyMissionRecord::Parse(game->prefs().GetString("dailyMissionData"), error);
  }
};

TEST_F(DailyMissionTest, AFreshSaveDrawsTheDaysSetInTheFixedOrderAndTheSameSeedDrawsItAgain) {
  Start(11);
  const std::vector<std::string> ids = Ids();
  ASSERT_EQ(ids.size(), missions().missionGameobjects.size());
  EXPECT_EQ(ids[0], "D_Roll_10_box");
  EXPECT_EQ(ids[1], "D_Destroy_Enemies");
  EXPECT_EQ(ids[2], "D_Upgrade_30");
  EXPECT_NE(Index("D_Playtime"), -1);
  EXPECT_NE(Index("D_Relic_Upgrade"), -1);
  EXPECT_EQ(Index("D_Watch_Ads"), -1);
  EXPECT_EQ(Index("D_Arena_Fight"), -1);  // nothing would ever report it
  // A set drops repeated ids, so equal sizes prove that no mission was drawn twice.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  for (size_t row = 0; row < missions().missionGameobjects.size(); ++row)
    EXPECT_EQ(missions().missionGameobjects[row].root->activeSelf(), row >= DailyMissionManager::kHiddenRows)
        << row;
  // The saved record holds the set in the same order.
  auto saved = Saved();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->activeMissions.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(saved->activeMissions[i].missionId, ids[i]);

  Start(11);
  EXPECT_EQ(Ids(), ids);
  // Without another seed giving another set, the check above would also pass for a draw that
  // ignored the seed.
  Start(12345);
  EXPECT_NE(Ids(), ids);
}

TEST_F(DailyMissionTest, ProgressStopsAtTheTargetAClaimFillsTheBarAndAChestPaysOnce) {
  Start();
  DailyMissionData& kill = Place("D_Kill_Opponent");
  const DailyMissionFrame& row = missions().missionGameobjects[DailyMissionManager::kHiddenRows];
  missions().UpdateMissionProgress("D_Kill_Opponent", 3);
  EXPECT_EQ(row.progressText->text, "3/20");
  missions().UpdateMissionProgress("D_Kill_Opponent", 50);
  // 3 + 50 would be 53, but progress stops at the target of 20.
  EXPECT_EQ(kill.currentAmount, 20);
  EXPECT_TRUE(kill.isCompleted);
  EXPECT_TRUE(row.claimButton->interactable);
  EXPECT_TRUE(missions().hasClaimable);
  EXPECT_TRUE(missions().callIcon->activeSelf());
  // The report only marked the record as changed; this frame's LateUpdate writes it.
  game->Frames(1);
  EXPECT_EQ(Saved()->activeMissions[DailyMissionManager::kHiddenRows].currentAmount, 20);

  // Through the window, as a player claims.
  for (engine::Button* tab : {Button("achieveMenuBtn"), Button("dailyMissionsTabBtn"), row.claimButton}) {
    // A button must be visible by the time its turn comes, so the order of menu, tab and claim
    // matters, and each tap gets a frame of its own to take effect.
    ASSERT_TRUE(tab->node().activeInHierarchy());
    game->engine().QueueInput([tab] { tab->Tap(); });
    game->Frames(1);
  }
  // Read after the first claim, so the comparisons below measure only the repeated claim and the
  // chests.
  const int gems = DataCtrl::Gem;
  EXPECT_EQ(missions().currentXP, 10);
  EXPECT_TRUE(kill.isRewardClaimed);
  EXPECT_EQ(row.buttonClaimText->text, "Claimed");
  EXPECT_FALSE(row.claimButton->interactable);
  EXPECT_EQ(missions().xpText->text, "10/150");
  // 10 points are half of the 20 for the first milestone, so the bar shows half of that step's
  // 0.166.
  EXPECT_FLOAT_EQ(missions().xpFillBar->fillAmount, 0.083f);
  EXPECT_FALSE(missions().hasClaimable);
  missions().ClaimMissionReward(DailyMissionManager::kHiddenRows);  // twice: nothing more
  EXPECT_EQ(missions().currentXP, 10);
  EXPECT_EQ(DataCtrl::Gem, gems);

  // 20 points open the first chest: it pays its 10 gems once.
  missions().currentXP = 20;
  // Writing currentXP directly refreshes nothing, so the chests have to be checked by hand before
  // their buttons can be compared.
  missions().CheckMilestones();
  EXPECT_TRUE(missions().rewardChests[0].chestButton->interactable);
  EXPECT_TRUE(missions().rewardChests[0].redDotNotification->activeSelf());
  EXPECT_FALSE(missions().rewardChests[1].chestButton->interactable);
  missions().ClaimChestReward(0);
  missions().ClaimChestReward(0);
  missions().ClaimChestReward(1);  // 40 not reached
  // Valid chest indices run from 0 to 5, so 6 is the first one past the end.
  missions().ClaimChestReward(6);  // no such chest
  // Of the four calls only the first pays, and it adds milestoneGemRewards[0].
  EXPECT_EQ(DataCtrl::Gem, gems + 10);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 14);
  EXPECT_FALSE(missions().rewardChests[0].redDotNotification->activeSelf());
  game->Frames(1);
  EXPECT_TRUE(Saved()->milestoneClaimed[0]);
}

TEST_F(DailyMissionTest, TheBarFillsBySixEqualSharesOfTheMilestones) {
  Start();
  // A step fills in proportion to the points between its two milestones: 125 lies halfway from 100
  // to 150, giving 5 * 0.166 + 0.083 = 0.913. The six weights add up to only 0.996, yet 150 points
  // and above must show a full bar of 1.
  const std::pair<double, float> cases[] = {{0, 0},        {-5, 0},      {10, 0.083f},
                                            {20, 0.166f},  {30, 0.249f}, {40, 0.332f},
                                            {125, 0.913f}, {150, 1},     {400, 1}};
  for (auto [xp, fill] : cases) EXPECT_NEAR(missions().XPFill(xp), fill, 1e-6) << xp;
}

TEST_F(DailyMissionTest, ScaledTargetsAreCappedAndShownInTheDescription) {
  Start();
  PlayerData::Instance->playerPowerSum = 1e9;
  // The set from Start was drawn with the earlier power, so a new draw is needed for the targets
  // to follow the new one.
  missions().SelectDailyMissions();
  // Every draw until the damage mission comes up.
  for (int draw = 0; draw < 50 && Index("D_Deal_Damage") < 0; ++draw) missions().SelectDailyMissions();
  const int at = Index("D_Deal_Damage");
  // Stops the test here if the mission never came up, because -1 would otherwise be used as a
  // subscript below.
  ASSERT_GE(at, 0);
  // The cap is the largest signed 32-bit integer, and the description must show it in full digits.
  EXPECT_EQ(missions().activeMissions[at].targetAmount, 2147483647.0);
  EXPECT_EQ(missions().missionGameobjects[at].infoText->text, "Deal 2147483647 damage");
}

TEST_F(DailyMissionTest, AHiddenGemMissionDoneDoesNotLightTheDot) {
  Start();
  missions().UpdateMissionProgress("D_Upgrade_30", 30);
  // This mission is in row 2, below kHiddenRows, so a dot for it would send the player to a tab
  // that shows nothing to claim.
  EXPECT_TRUE(missions().activeMissions[2].isCompleted);
  EXPECT_FALSE(missions().hasClaimable);
  EXPECT_FALSE(missions().callIcon->activeSelf());
}

TEST_F(DailyMissionTest, TheSetRollsOverAtTheTrustedMidnightWhileTheGameRuns) {
  Start();
  Place("D_Kill_Opponent");
  missions().UpdateMissionProgress("D_Kill_Opponent", 20);
  missions().ClaimMissionReward(DailyMissionManager::kHiddenRows);
  ASSERT_EQ(missions().currentXP, 10);
  // Noon on 7 March plus 25 hours is 13:00 on 8 March, so the set belongs to the 8th although the
  // device still says the 7th.
  EXPECT_EQ(missions().DrawDate(), DateTime(2024, 3, 8, 0, 0, 0));
  // Eleven hours of real time: 23:00 UTC, the trusted clock's midnight (it runs 25 hours ahead).
  game->device.Advance(TimeSpan::FromHours(11));
  game->Seconds(1.5);
  EXPECT_EQ(missions().DrawDate(), DateTime(2024, 3, 9, 0, 0, 0));
  EXPECT_EQ(missions().currentXP, 0);
  for (const DailyMissionData& m : missions().activeMissions) {
    // The player is in the game on the new day: that is the day's login.
    EXPECT_EQ(m.currentAmount, m.missionId == "D_Player_Login" ? 1 : 0) << m.missionId;
  }
  // Exactly one line shows that the later frames of the same day do not turn the day again.
  EXPECT_EQ(game->log.Count("[MISSIONS] A new trusted day"), 1u);
  EXPECT_EQ(Saved()->currentXP, 0);
  EXPECT_EQ(game->prefs().GetString("dailyMissionDay"), "03/09/2024 00:00:00");
  // The day key follows the trusted clock while this stamp follows the device's UTC time. Only the
  // first 16 characters are compared, down to the minute, because the seconds have moved on.
  EXPECT_EQ(game->prefs().GetString("dailyMissionDrawDate").substr(0, 16), "03/07/2024 23:00");
}

TEST_F(DailyMissionTest, AStartKeepsTheSetOfItsTrustedDayAndDrawsAFreshOneForAnother) {
  Start();
  Place("D_Kill_Opponent");
  missions().UpdateMissionProgress("D_Kill_Opponent", 4);
  game->Frames(1);
  // Taken after a frame, so the text already holds the progress of 4 that marks this set as the
  // old one in the cases below.
  const std::string saved = game->prefs().GetString("dailyMissionData");
  const std::vector<std::string> ids = Ids();
  struct Case {
    const char* name;
    const char* missionsDay;  // nullptr: none saved
    const char* stamped;      // the device's UTC stamps of the draw and the last save
    bool kept;
  };
  // At Start the trusted day is 8 March, so a saved day of the 8th means today and one of the 7th
  // means yesterday.
  const Case cases[] = {
      {"drawn for today", "03/08/2024 00:00:00", "03/07/2024 08:00:00", true},
      // Drawn before any trusted time (an offline start): today's set from now on.
      {"drawn offline", nullptr, "03/07/2024 08:00:00", true},
      {"drawn yesterday", "03/07/2024 00:00:00", "03/07/2024 08:00:00", false},
      // The device clock does not come into it, whatever it stamped.
      {"drawn for today, stamped by a clock set back", "03/08/2024 00:00:00", "03/01/2024 08:00:00", true},
      {"drawn yesterday, stamped by a clock set forward", "03/07/2024 00:00:00", "03/09/2024 08:00:00",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The seed differs from the one the set was drawn with, so matching ids must come from the
    // saved text and not from a repeated draw.
    Start(99, [&saved, &c](engine::PrefStore& prefs) {
      prefs.SetString("dailyMissionData", saved);
      prefs.SetString("dailyMissionDrawDate", c.stamped);
      prefs.SetString("lastDailyMissionDate", c.stamped);
      if (c.missionsDay != nullptr) prefs.SetString("dailyMissionDay", c.missionsDay);
    });
    EXPECT_EQ(missions().DrawDate(), DateTime(2024, 3, 8, 0, 0, 0));
    EXPECT_EQ(game->prefs().GetString("dailyMissionDay"), "03/08/2024 00:00:00");
    if (c.kept) {
      EXPECT_EQ(Ids(), ids);
      EXPECT_EQ(missions().activeMissions[DailyMissionManager::kHiddenRows].currentAmount, 4);
    } else {
      // Progress tells a fresh set from the old one here: a kept set would still show the 4. Only
      // the login mission may stand at 1, as the player is in the game.
      for (const DailyMissionData& m : missions().activeMissions) {
        EXPECT_EQ(m.currentAmount, m.missionId == "D_Player_Login" ? 1 : 0) << m.missionId;
      }
    }
  }
}

TEST_F(DailyMissionTest, ABadSavedRecordDrawsAFreshSetWithOneWarning) {
  // A mission that reads without error, so a case that alters one member fails for that change
  // alone.
  const std::string mission =
      R"({"missionId":"D_Kill_Opponent","targetAmount":20,"xpReward":10,"gemReward":0,"currentAmount":5,)"
      R"("isCompleted":false,"isRewardClaimed":false,"hasExtraReward":false,"isExtraRewardClaimed":false,)"
      R"("extraGemReward":0,"localizationID":"defeat_20_opponents","dynamicAmount":0})";
  auto record = [](const std::string& missions) {
    return R"({"activeMissions":[)" + missions +
           R"(],"milestoneClaimed":[false,false,false,false,false,false],"currentXP":0})";
  };
  auto replace = [&mission](const std::string& from, const std::string& to) {
    std::string text = mission;
    // The text in from must occur in the mission, as replace throws when find returns npos.
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Empty text and an empty list count as nothing saved and give no warning. The unknown id passes
  // DailyMissionRecord::Parse, which does not look at the catalogue, so that case covers the
  // manager's own check on loading.
  const struct {
    const char* name;
    std::string text;
    bool warns;
  } cases[] = {
      {"not JSON", "{x", true},
      {"not an object", "[1,2]", true},
      {"target of 0", record(replace("\"targetAmount\":20", "\"targetAmount\":0")), true},
      {"text for a number", record(replace("\"currentAmount\":5", "\"currentAmount\":\"5\"")), true},
      {"number for a flag", record(replace("\"isCompleted\":false", "\"isCompleted\":0")), true},
      {"mission twice", record(mission + "," + mission), true},
      {"unknown mission", record(replace("D_Kill_Opponent", "D_Fly")), true},
      {"empty text", "", false},
      {"no missions", record(""), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(11, [&c](engine::PrefStore& prefs) {
      prefs.SetString("dailyMissionData", c.text);
      // No dailyMissionDay is stored, so the set counts as drawn offline and would be kept if it
      // could be used; its content alone decides the outcome.
      prefs.SetString("dailyMissionDrawDate", "03/07/2024 08:00:00");
    });
    EXPECT_EQ(Ids().size(), missions().missionGameobjects.size());
    EXPECT_EQ(game->log.Count("[MISSIONS] The saved daily missions cannot be read"), c.warns ? 1u : 0u);
    // The unusable text must have been replaced by a record that can be read.
    EXPECT_TRUE(Saved().has_value());
  }
}

TEST_F(DailyMissionTest, TheVideoMissionInASavedSetGivesWayWithoutDoublingTheSet) {
  Start();
  missions().activeMissions[5].missionId = "D_Watch_Ads";
  missions().activeMissions[5].localizationID = "watch_ad";
  // Save writes at once, so the store can be read without running a frame.
  missions().Save();
  const std::string saved = game->prefs().GetString("dailyMissionData");
  Start(11, [&saved](engine::PrefStore& prefs) {
    prefs.SetString("dailyMissionData", saved);
    prefs.SetString("dailyMissionDrawDate", "03/07/2024 08:00:00");
  });
  const std::vector<std::string> ids = Ids();
  EXPECT_EQ(Index("D_Watch_Ads"), -1);
  // The replacement must not be a mission that the saved set already holds, and the number of rows
  // must stay the same.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_EQ(ids.size(), missions().missionGameobjects.size());
}

TEST_F(DailyMissionTest, TheTabRefreshesOnlyWithATrustedClock) {
  // The network goes down before Start, so the game has no chance to get a trusted time.
  network.SetOnline(false);
  Start();
  ASSERT_FALSE(TimerManager::Instance->HasInitialized());
  const engine::DateTime drawn = missions().DrawDate();
  // 13 hours after noon is 01:00 the next day on the device clock, which alone must not bring a
  // new set.
  game->device.Advance(TimeSpan::FromHours(13));
  game->Frames(2);
  missions().OpenDailyMissionsPanel();
  EXPECT_EQ(missions().DrawDate(), drawn);  // no trusted clock: no new day yet
  EXPECT_TRUE(game->log.Contains("TimerManager not initialized yet"));
}

TEST(DailyMissionRecordTest, ARecordReadsBackFromItsOwnText) {
  DailyMissionRecord record;
  DailyMissionData mission;
  mission.missionId = "D_Deal_Damage";
  // The quote, the backslash and the newline each need escaping, so a missing escape would break
  // the text or change the value.
  mission.localizationID = "quote\" and \\ and \n";
  // The value is compared exactly below, so a writer that rounded its digits would fail.
  mission.targetAmount = mission.dynamicAmount = 100.99999904632568;
  mission.currentAmount = 12.5;
  mission.gemReward = 25;
  record.activeMissions.push_back(mission);
  record.milestoneClaimed[2] = true;
  record.currentXP = 40;
  std::string text;
  record.Write(text);
  std::string error;
  auto back = DailyMissionRecord::Parse(text, error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->activeMissions.size(), 1u);
  EXPECT_EQ(back->activeMissions[0].localizationID, mission.localizationID);
  EXPECT_EQ(back->activeMissions[0].targetAmount, mission.targetAmount);
  EXPECT_EQ(back->activeMissions[0].currentAmount, 12.5);
  EXPECT_EQ(back->activeMissions[0].gemReward, 25);
  EXPECT_EQ(back->milestoneClaimed, record.milestoneClaimed);
  EXPECT_EQ(back->currentXP, 40);
  // Members in the saved order.
  EXPECT_LT(text.find("\"activeMissions\""), text.find("\"milestoneClaimed\""));
  // Parse finds members by name in whatever order they come, so only positions in the text can
  // show the order.
  EXPECT_LT(text.find("\"milestoneClaimed\""), text.find("\"currentXP\""));
  EXPECT_LT(text.find("\"missionId\""), text.find("\"targetAmount\""));
  EXPECT_LT(text.find("\"localizationID\""), text.find("\"dynamicAmount\""));
}

}  // namespace
}  // namespace game
