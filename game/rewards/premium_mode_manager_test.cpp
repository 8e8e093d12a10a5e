// The premium daily bonus at the start of a game scene: which stored last-played dates and remote
// values pay, and that a focus change during the wait does not hide a new day from the check.
#include "game/rewards/premium_mode_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/message_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

struct Start {
  std::optional<std::string> lastPlayed;
  std::optional<std::string> remoteGems;
};

int GemsPaidAt(const Start& start, bool focusDuringWait = false) {
  GameOptions options;
  if (start.remoteGems) options.remoteOverrides.emplace_back("PremiumDailyGems", *start.remoteGems);
  testing::Scenario game(options);
  game.device.SetUtcOffset(TimeSpan());
  game.device.SetUtcNow(DateTime(2024, 3, 7, 12, 0, 0, DateTimeKind::Utc));
  if (start.lastPlayed) game.prefs().SetString("LastPlayedDate", *start.lastPlayed);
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
    EXPECT_EQ(game.prefs().GetString("LastPlayedDate"), "03/07/2024 00:00:00");
  }
  game.Seconds(5);
  EXPECT_EQ(DataCtrl::Gem, paid) << "paid twice";
  return paid;
}

TEST(PremiumModeTest, ANewDatePaysOnceAndTheSameDateNothing) {
  struct Case {
    const char* name;
    Start start;
    int gems;
  };
  const Case cases[] = {
      {"never played", {std::nullopt, std::nullopt}, 400},
      {"yesterday", {"03/06/2024 00:00:00", std::nullopt}, 400},
      {"today", {"03/07/2024 00:00:00", std::nullopt}, 0},
      {"same day last month", {"02/07/2024 00:00:00", std::nullopt}, 400},
      {"clock set back below the last play", {"03/08/2024 00:00:00", std::nullopt}, 0},
      {"unreadable date", {"yesterday", std::nullopt}, 400},
      {"remote 250", {"03/06/2024 00:00:00", "250"}, 250},
      {"remote 0", {"03/06/2024 00:00:00", "0"}, 400},
      {"remote -1", {"03/06/2024 00:00:00", "-1"}, 400},
      {"remote abc", {"03/06/2024 00:00:00", "abc"}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GemsPaidAt(c.start), c.gems);
  }
}

TEST(PremiumModeTest, AFocusChangeDuringTheWaitStillSeesYesterday) {
  EXPECT_EQ(GemsPaidAt({"03/06/2024 00:00:00", std::nullopt}, /*focusDuringWait=*/true), 400);
}

}  // namespace
}  // namespace game
