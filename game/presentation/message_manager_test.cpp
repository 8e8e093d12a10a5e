/*
 * Runs the toasts in a started English game and checks what the player gets: text, colour, sound
 * clip and the hiding after its time. Apart from one literal, expected texts come from the
 * localization itself, so a reworded table entry does not break them.
 */
#include "game/presentation/message_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

struct MessageTest : ::testing::Test {
  testing::Scenario game;
  MessageTest() {
    // Set before the game starts, so that the literal English text below holds.
    game.device.language = engine::SystemLanguage::English;
    game.StartInGame();
  }
  MessageManager& messages() { return *MessageManager::instance; }
  const std::string& L(const char* key) { return LocalizationManager::Instance->GetLocalizedText(key); }
};

TEST_F(MessageTest, EachKindShowsItsTextColourAndSoundForAMoment) {
  messages().MessageOn(42);
  EXPECT_EQ(messages().MessageText->text, L("not_enough_stamina"));
  EXPECT_EQ(messages().MessageText->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(AudioManager::instance->MessageSource->clip, "BtnNo01Efx");
  EXPECT_TRUE(messages().Message->activeSelf());

  messages().MessageOn(25);
  EXPECT_EQ(messages().MessageText->text, L("successful_refining"));
  EXPECT_EQ(messages().MessageText->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(AudioManager::instance->EfxSound->clip, "RefineSuccess");  // on the effects channel

  // Goes through the static entry, which sets the amount before message 4 reads it.
  MessageManager::ShowGemsObtained(73);
  EXPECT_EQ(messages().MessageText->text, L("gem") + " 73 " + L("obtain") + "!");
  EXPECT_EQ(messages().MessageText->text, "Gems 73 Obtained!");

  DataCtrl::PlayerLvl = 12;
  messages().MessageOn(8);
  EXPECT_EQ(messages().MessageText->text, L("level_up") + " Lv.12 " + L("achieved"));

  // The extra 0.05 s puts the check past the 1.6 s timer, counted from the last message.
  game.Seconds(MessageManager::kShowSeconds + 0.05);
  EXPECT_FALSE(messages().Message->activeSelf());
}

TEST_F(MessageTest, AnUnknownKindOnlyResetsTheColour) {
  messages().MessageOn(26);
  const std::string text = messages().MessageText->text;
  // 99 has no row in the table: the red refining text stays and turns white.
  messages().MessageOn(99);
  EXPECT_EQ(messages().MessageText->text, text);
  EXPECT_EQ(messages().MessageText->color, (engine::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace game
