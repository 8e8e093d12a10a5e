/*
 * Plays the game scene through a headless-style scenario and checks what taps and back keys do to
 * the panels. Input is queued rather than called directly, and a frame is then run so that it
 * takes effect before the next check. The checks read the nodes' active state,
 * DataCtrl::OpponentOnlyIdle, the panel sound's play count, the log and the device's quit count.
 */
#include "game/presentation/panel_on_off_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

struct PanelTest : ::testing::Test {
  testing::Scenario game;
  PanelTest() {
    // The scene must be running before a test touches panels() or Open(), because both dereference
    // what they look up without a null check.
    game.StartInGame();
    game.Frames(1);
  }
  PanelOnOffManager& panels() { return *PanelOnOffManager::instance; }
  bool Open(const char* name) { return game.engine().Find(name)->activeSelf(); }
  void Tap(const char* name) {
    engine::Button* button = game.engine().Find(name)->GetComponent<engine::Button>();
    // The lambda keeps a raw button pointer, so the frame that runs it follows at once, while the
    // button still exists.
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
  }
  void Back() {
    game.engine().QueueBackKey();
    game.Frames(1);
  }
};

TEST_F(PanelTest, TheStartIsSilentAndABottomButtonTogglesItsPanel) {
  EXPECT_EQ(AudioManager::instance->PanelSource->playCount(), 0u);  // the first close-all at start
  EXPECT_FALSE(panels().IsAnyPanelOpen());
  Tap("BottomBtn3");
  EXPECT_TRUE(Open("opponentPanel"));
  EXPECT_TRUE(DataCtrl::OpponentOnlyIdle);  // the opponent waits while a panel is open
  Tap("BottomBtn1");                        // another button switches at once
  EXPECT_FALSE(Open("opponentPanel"));
  EXPECT_TRUE(Open("upgradePanel"));
  Tap("BottomBtn1");  // its own button closes it
  EXPECT_FALSE(panels().IsAnyPanelOpen());
  EXPECT_FALSE(DataCtrl::OpponentOnlyIdle);
  // A count above zero here shows that the counter does move, which gives the zero at the start
  // its meaning.
  EXPECT_GT(AudioManager::instance->PanelSource->playCount(), 0u);
}

TEST_F(PanelTest, NoPanelOpensDuringAChallenge) {
  GameManager::instance->gameMode = 1;
  Tap("BottomBtn3");
  EXPECT_FALSE(panels().IsAnyPanelOpen());
  EXPECT_EQ(MessageManager::instance->lastMessage(), 15);
}

TEST_F(PanelTest, TheBackKeyClosesTheQuitPanelThenThePanelsThenAsksToQuit) {
  // Drops what starting the scene logged, so the counts below cover this test's own key presses.
  game.log.Clear();
  Back();  // nothing open: ask
  EXPECT_TRUE(Open("ExitGamePanel"));
  EXPECT_TRUE(DataCtrl::OpponentOnlyIdle);  // the fight holds while the game asks
  Back();                                   // the question goes
  EXPECT_FALSE(Open("ExitGamePanel"));
  EXPECT_FALSE(DataCtrl::OpponentOnlyIdle);
  Back();
  Tap("cancelBtn");  // answered no: the fight goes on
  EXPECT_FALSE(Open("ExitGamePanel"));
  EXPECT_FALSE(DataCtrl::OpponentOnlyIdle);
  Tap("BottomBtn0");
  Back();  // open panels close
  EXPECT_FALSE(panels().IsAnyPanelOpen());
  EXPECT_FALSE(Open("ExitGamePanel"));
  // Four back keys so far: ask, dismiss, ask again, close panel 0. The fifth comes after this
  // check.
  EXPECT_EQ(game.log.Count("[PanelOnOffManager] Escape pressed"), 4u);
  EXPECT_EQ(game.log.Count("[PanelOnOffManager] All panels off"), 1u);
  Back();
  Tap("confirmBtn");
  EXPECT_EQ(game.device.quitCount, 1);
}

}  // namespace
}  // namespace game
