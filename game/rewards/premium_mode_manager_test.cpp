// The premium daily bonus at the start of a game scene: which paid days, device clocks and remote values
// pay, that a focus change during the wait changes nothing, and that without a trusted time it waits.
#include "game/rewards/premium_mode_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/message_manager.h"
#include "game/testing/real_time_publisher.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

struct Start {
  std::optional<std::string> paidDay;  // "premiumBonusDay"
  std::optional<std::string> remoteGems;
  double deviceClockDays = 0;  // how far the player has set the device clock from real time
};

// A start at noon UTC on 7 March (real time): the trusted day is 8 March.
int GemsPaidAt(const Start& start, bool focusDuringWait = false) {
  testing::RealTimePublisher world;
  GameOptions options;
  world.Serve(options);
  if (start.remoteGems) options.remoteOverrides.emplace_back("PremiumDailyGems", *start.remoteGems);
  testing::Scenario game(options);
  world.Follow(game.device);
  game.device.SetUtcOffset(TimeSpan());
  game.device.SetUtcNow(DateTime(2024, 3, 7, 12, 0, 0, DateTimeKind::Utc));
  world.MoveDeviceClock(TimeSpan::FromDays(start.deviceClockDays));
  if (start.paidDay) game.prefs().SetString("premiumBonusDay", *start.paidDay);
  game.StartInGame();
  game.Seconds(1.5);
  EXPECT_EQ(DataCtrl::Gem, 0) << "paid before its wait";
  if (focusDuringWait) {
    game.engine().SetFocus(false);
    game.engine().SetFocus(true);
  }
  game.Seconds(1);
  const int paid = DataCtrl::Gem;
  // Gems that arrive on their own come with a toast naming them; a day that pays none says nothing.
  if (paid > 0) {
    EXPECT_EQ(MessageManager::instance->lastMessage(), 4);
    EXPECT_NE(MessageManager::instance->MessageText->text.find(std::to_string(paid)), std::string::npos)
        << MessageManager::instance->MessageText->text;
  } else {
    EXPECT_NE(MessageManager::instance->lastMessage(), 4);
  }
  // Once paid, today is recorded: the next start the same day pays nothing.
  if (paid > 0) {
    EXPECT_EQ(game.prefs().GetString("premiumBonusDay"), "03/08/2024 00:00:00");
  }
  game.Seconds(5);
  EXPECT_EQ(DataCtrl::Gem, paid) << "paid twice";
  return paid;
}

TEST(PremiumModeTest, ATrustedDayNotPaidYetPaysOnceWhateverTheDeviceClockSays) {
  struct Case {
    const char* name;
    Start start;
    int gems;
  };
  const Case cases[] = {
      {"never paid", {std::nullopt, std::nullopt}, 400},
      {"paid yesterday", {"03/07/2024 00:00:00", std::nullopt}, 400},
      {"paid today", {"03/08/2024 00:00:00", std::nullopt}, 0},
      {"paid last month on today's day of the month", {"02/08/2024 00:00:00", std::nullopt}, 400},
      {"paid today, device clock a day ahead", {"03/08/2024 00:00:00", std::nullopt, 1}, 0},
      {"paid today, device clock a day back", {"03/08/2024 00:00:00", std::nullopt, -1}, 0},
      {"paid yesterday, device clock a day back", {"03/07/2024 00:00:00", std::nullopt, -1}, 400},
      {"unreadable paid day", {"yesterday", std::nullopt}, 400},
      {"remote 250", {"03/07/2024 00:00:00", "250"}, 250},
      {"remote 0", {"03/07/2024 00:00:00", "0"}, 400},
      {"remote -1", {"03/07/2024 00:00:00", "-1"}, 400},
      {"remote abc", {"03/07/2024 00:00:00", "abc"}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GemsPaidAt(c.start), c.gems);
  }
}

TEST(PremiumModeTest, AFocusChangeDuringTheWaitChangesNothing) {
  EXPECT_EQ(GemsPaidAt({"03/07/2024 00:00:00", std::nullopt}, /*focusDuringWait=*/true), 400);
  EXPECT_EQ(GemsPaidAt({"03/08/2024 00:00:00", std::nullopt}, /*focusDuringWait=*/true), 0);
}

TEST(PremiumModeTest, WithoutATrustedTimeTheBonusWaitsAndIsPaidWhenItComes) {
  testing::RealTimePublisher world;
  world.network.SetOnline(false);
  GameOptions options;
  world.Serve(options);
  testing::Scenario game(options);
  world.Follow(game.device);
  game.StartInGame();
  game.Seconds(30);
  EXPECT_EQ(DataCtrl::Gem, 0);
  world.network.SetOnline(true);
  game.engine().SetFocus(false);
  game.engine().SetFocus(true);
  game.Frames(3);
  EXPECT_EQ(DataCtrl::Gem, 400);
  EXPECT_EQ(PremiumModeManager::instance->paidGems(), 400);
}

}  // namespace
}  // namespace game
