#include "game/presentation/title_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

struct TitleTest : ::testing::Test {
  testing::Scenario game;
  void Tap(const char* name) {
    engine::Button* button = game.engine().Find(name)->GetComponent<engine::Button>();
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
  }
  const std::string& Text(const char* name) {
    return game.engine().Find(name)->GetComponent<engine::Text>()->text;
  }
};

TEST_F(TitleTest, ShowsThePictureTitleForEnglishAndPlaysTheMusic) {
  game.device.language = engine::SystemLanguage::English;
  game.StartInTitle();
  EXPECT_EQ(Text("TitleText"), "");
  EXPECT_TRUE(game.engine().Find("TitleTextImage")->activeSelf());
  EXPECT_EQ(game.engine().Find("TitleTextImage")->GetComponent<engine::Image>()->spriteId, "title/logo_en");
  EXPECT_EQ(Text("TouchText"), LocalizationManager::Instance->GetLocalizedText("touch_the_screen"));
  EXPECT_FALSE(Text("TouchText").empty());
  EXPECT_EQ(Text("VersionText"), "ver_0.1.0");
  auto* music = game.engine().Find("AudioMusic")->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip, "TitleBGM");
}

TEST_F(TitleTest, FrenchShowsTheTitleAsText) {
  game.device.language = engine::SystemLanguage::French;
  game.StartInTitle();
  EXPECT_EQ(Text("TitleText"), LocalizationManager::Instance->GetLocalizedText("the_arenhold"));
  EXPECT_FALSE(Text("TitleText").empty());
  EXPECT_FALSE(game.engine().Find("TitleTextImage")->activeSelf());
}

TEST_F(TitleTest, TheFirstTapLoadsTheGameOneSecondLaterAndASecondTapChangesNothing) {
  game.StartInTitle();
  Tap("ScreenButton");
  EXPECT_EQ(Text("TouchText"), LocalizationManager::Instance->GetLocalizedText("now_loading"));
  auto* music = game.engine().Find("AudioMusic")->GetComponent<engine::AudioSource>();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(game.engine().Find("AudioEfx")->GetComponent<engine::AudioSource>()->lastOneShot(), "StartEfx");

  game.Seconds(0.5);
  Tap("ScreenButton");  // ignored: the start keeps its first time
  game.Seconds(0.45);
  EXPECT_EQ(game.engine().activeScene()->name(), "Title");
  game.Seconds(0.05);
  EXPECT_EQ(game.engine().activeScene()->name(), "Game");
  EXPECT_NE(GameManager::instance, nullptr);
  game.Seconds(2);
  EXPECT_EQ(game.engine().activeScene()->name(), "Game");
}

}  // namespace
}  // namespace game
