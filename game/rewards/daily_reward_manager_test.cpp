// The attendance calendar as a player meets it: the menu button, the claim button, the trusted clock's
// day changes, the messages; and the amounts read from a remote text that may be short or broken.
#include "game/rewards/daily_reward_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/net/switched_http.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/core/timer_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/testing/scenario.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// The publisher's clock reads the device inside `game`, so nothing may ask it for the time before
// Start has created the game. `game` is declared last and is therefore destroyed first, while the
// network it was given a pointer to still exists.
struct DailyRewardTest : ::testing::Test {
  devserver::PublisherApi api{{}, [this] { return game->device.UtcNow(); }};
  devserver::InProcessHttp publisher{api};
  engine::SwitchedHttp network{publisher, true};
  std::unique_ptr<testing::Scenario> game;

  void Start(std::vector<std::pair<std::string, std::string>> overrides = {}) {
    GameOptions options;
    options.http = &network;
    options.settings.apiHost = "http://publisher.local";
    options.remoteOverrides = std::move(overrides);
    game = std::make_unique<testing::Scenario>(options);
    // With no offset the device's local date equals the UTC date, so the stored date below counts
    // as today.
    game->device.SetUtcOffset(TimeSpan());
    game->device.SetUtcNow(DateTime(2024, 3, 7, 12, 0, 0, DateTimeKind::Utc));
    // Already played today: no premium bonus among the gems counted here.
    game->prefs().SetString("LastPlayedDate", "03/07/2024 00:00:00");
    // A moment on the title, as a player's tap would give: the remote values are in by then.
    game->StartInTitle();
    game->Frames(5);
    game->app().LoadGameScene();
    game->Frames(3);
  }

  // Valid only after Start, when the scene has created the manager.
  DailyRewardManager& reward() { return *DailyRewardManager::instance; }
  // Sends the tap through the input queue and runs one frame, so its effect can be checked on
  // return. True means that the button was there to tap, not that the tap was accepted.
  bool Tap(const char* name) {
    engine::Node* node = game->engine().Find(name);
    engine::Button* button = node != nullptr ? node->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr || !node->activeInHierarchy()) return false;
    game->engine().QueueInput([button] { button->Tap(); });
    game->Frames(1);
    return true;
  }
  std::string Text(const char* name) { return game->engine().Find(name)->GetComponent<engine::Text>()->text; }
  bool PanelOpen() { return reward().PanelOpen(); }
  // Opens the panel and claims; answers the gems it paid.
  int Claim() {
    // The panel must be closed on entry, since the menu button toggles it. A paid claim closes it
    // again, but a refused one leaves it open for the caller to close.
    const int before = DataCtrl::Gem;
    EXPECT_TRUE(Tap("dailyRewardBtn"));
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(Tap("DailyRewardPanel/claimBtn"));
    return DataCtrl::Gem - before;
  }
  // A day later on the device and the publisher: the clock notices at its next tick and asks again.
  void NextDay() {
    // A full 24 hours keeps the time of day near noon, so the date moves by exactly one.
    game->device.Advance(TimeSpan::FromHours(24));
    game->Seconds(1.2);
  }
  int TickedRows() {
    int ticked = 0;
    for (const auto& frame : reward().dailyRewardFrames) ticked += frame.checkImgObj->activeSelf();
    return ticked;
  }
};

TEST_F(DailyRewardTest, SevenClaimsOnSevenDaysPayTheCalendarThenItStartsAgain) {
  Start();
  // The eighth value is the first row again: the calendar restarts after seven claims, so the last
  // three of the ten amounts are not reached here.
  const int expected[] = {100, 200, 200, 300, 500, 100, 200, 100};
  for (int claim = 0; claim < 8; ++claim) {
    SCOPED_TRACE(claim);
    if (claim > 0) NextDay();
    EXPECT_FALSE(DataCtrl::RewardReceived.Get());
    EXPECT_EQ(Claim(), expected[claim]);
    const int day = claim % 7 + 1;
    // On the seventh claim day is 7 and day % 7 is 0: the message still says 7, while the stored
    // day and the ticks are already cleared.
    EXPECT_EQ(DataCtrl::AttendanceDay, day % 7);
    EXPECT_EQ(Text("MessageText"), std::to_string(day) + " day(s) checked in! Reward claimed!");
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(TickedRows(), day % 7);

    // The same trusted day again: refused, nothing paid.
    EXPECT_EQ(Claim(), 0);
    EXPECT_EQ(MessageManager::instance->lastMessage(), 20);
    EXPECT_EQ(Text("MessageText"), "Already claimed. Try again after midnight.");
    // The refusal left the panel open; without this tap the next Claim would close it instead of
    // opening it.
    EXPECT_TRUE(Tap("dailyRewardCloseBtn"));
  }
}

// The menu button wears the red dot while a reward waits, and the calendar marks the row of today:
// the one to claim, then the one just claimed, the seventh too once the calendar has started again.
TEST_F(DailyRewardTest, TheRedDotShowsWhileAWaitingRewardAndTodaysRowIsMarked) {
  Start();
  auto dot = [this] {
    return game->engine().Find("dailyRewardBtn/CallIconDailyReward")->activeInHierarchy();
  };
  auto marked = [this] {
    std::vector<int> rows;
    for (size_t i = 0; i < reward().dailyRewardFrames.size(); ++i) {
      if (reward().dailyRewardFrames[i].background->color == DailyRewardManager::kTodayTint) {
        rows.push_back(static_cast<int>(i));
      }
    }
    return rows;
  };
  for (int claim = 0; claim < 8; ++claim) {
    SCOPED_TRACE(claim);
    if (claim > 0) NextDay();
    const int row = claim % 7;
    EXPECT_TRUE(dot());
    EXPECT_EQ(marked(), std::vector<int>{row});
    Claim();
    EXPECT_FALSE(dot());
    EXPECT_EQ(marked(), std::vector<int>{row}) << "the row just claimed stays today's";
  }
}

TEST_F(DailyRewardTest, ThePanelStaysClosedWithoutATrustedTimeAndDuringAChallenge) {
  network.SetOnline(false);
  Start();
  game->Seconds(25);
  ASSERT_FALSE(TimerManager::Instance->HasInitialized());
  EXPECT_TRUE(Tap("dailyRewardBtn"));
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(game->log.Contains("==Timer not initialized"));

  network.SetOnline(true);
  game->engine().SetFocus(false);
  game->engine().SetFocus(true);
  game->Frames(3);
  ASSERT_TRUE(TimerManager::Instance->HasInitialized());
  GameManager::instance->gameMode = 1;
  EXPECT_TRUE(Tap("dailyRewardBtn"));
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(MessageManager::instance->lastMessage(), 15);

  GameManager::instance->gameMode = 0;
  std::vector<std::string> designIds;
  engine::Subscription designs = halvex::HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
      [&designIds](const std::string& id, float) { designIds.push_back(id); });
  EXPECT_TRUE(Tap("dailyRewardBtn"));
  EXPECT_TRUE(PanelOpen());
  EXPECT_EQ(designIds, std::vector<std::string>{"OpenPanel:DailyReward"});
  // Another panel, and the back key, close it like the others.
  PanelOnOffManager::instance->PanelOnOff(1);
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(Tap("dailyRewardBtn"));
  game->engine().QueueBackKey();
  game->Frames(1);
  EXPECT_FALSE(PanelOpen());
}

TEST_F(DailyRewardTest, ASavedDayOutsideTheAmountsPaysTheNearestRow) {
  struct Case {
    int saved;
    int gems;
    int next;
  };
  // -5 is clamped to row 0 and 99 to row 9, the last. `next` also serves as the day in the
  // message, since both are the row plus one; none of the cases lands on 7, so no restart
  // interferes.
  for (const Case c : {Case{-5, 100, 1}, Case{9, 1000, 10}, Case{99, 1000, 10}}) {
    SCOPED_TRACE(c.saved);
    Start();
    // Set after Start so that it replaces whatever day the launch loaded.
    DataCtrl::AttendanceDay = c.saved;
    EXPECT_EQ(Claim(), c.gems);
    EXPECT_EQ(DataCtrl::AttendanceDay, c.next);
    EXPECT_EQ(Text("MessageText"), std::to_string(c.next) + " day(s) checked in! Reward claimed!");
    // Ends this game before the next Start; assigning over it would build the new game while the
    // old one was still alive, and both share the static instances.
    game.reset();
  }
}

TEST_F(DailyRewardTest, AShortRemoteTextPaysItsAmountsThenTheDefaults) {
  Start({{"DailyRewardAmount", "1_2"}});
  EXPECT_EQ(Claim(), 1);
  NextDay();
  EXPECT_EQ(Claim(), 2);
  NextDay();
  // The third entry is absent from "1_2", so the default's third amount is paid.
  EXPECT_EQ(Claim(), 200);
  EXPECT_EQ(Text("dailyRewardFrames0/rewardText"), "x1");
  EXPECT_EQ(Text("dailyRewardFrames0/dayText"), "1 Day");
}

TEST(DailyRewardAmounts, EveryMissingOrUnreadableEntryTakesTheDefault) {
  using V = std::vector<int>;
  struct Case {
    const char* text;
    V amounts;
  };
  // In the fifth text "-3", "x" and " 8" fall back to 200, 200 and 500 at their own places, and
  // the eleventh entry, 14, is dropped. In the last one the empty part and the number too large
  // for an int do the same.
  const Case cases[] = {
      {"100_200_200_300_500_100_200_300_300_1000", V{100, 200, 200, 300, 500, 100, 200, 300, 300, 1000}},
      {"1_2", V{1, 2, 200, 300, 500, 100, 200, 300, 300, 1000}},
      {"", V{100, 200, 200, 300, 500, 100, 200, 300, 300, 1000}},
      {"abc", V{100, 200, 200, 300, 500, 100, 200, 300, 300, 1000}},
      {"5_-3_x_7_ 8_9_10_11_12_13_14", V{5, 200, 200, 7, 500, 9, 10, 11, 12, 13}},
      {"1__3_99999999999", V{1, 200, 3, 300, 500, 100, 200, 300, 300, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DailyRewardManager::ParseAmounts(c.text), c.amounts);
  }
}

}  // namespace
}  // namespace game
