/*
 * Runs the title screen in a scenario and checks its texts, its picture, its music and the delayed
 * change to the game scene. The tests that depend on a language set it on the device before the
 * scene starts, and taps go through the input queue with a frame run after each. The last test
 * swaps the content directory for a copy with a broken text table, then puts the shipped one back.
 */
#include "game/presentation/title_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/content/content_directory.h"
#include "engine/scene/node.h"
#include "engine/store/testing/temp_folder.h"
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
  // Returns a reference to the component's own string, so a result must not be kept across a scene
  // change.
  const std::string& Text(const char* name) {
    return game.engine().Find(name)->GetComponent<engine::Text>()->text;
  }
};

TEST_F(TitleTest, ShowsThePictureTitleForEnglishAndPlaysTheMusic) {
  game.device.language = engine::SystemLanguage::English;
  game.StartInTitle();
  // The picture and the text exclude each other: with a picture for the language, the text is
  // blanked.
  EXPECT_EQ(Text("TitleText"), "");
  EXPECT_TRUE(game.engine().Find("TitleTextImage")->activeSelf());
  EXPECT_EQ(game.engine().Find("TitleTextImage")->GetComponent<engine::Image>()->spriteId, "title/logo_en");
  EXPECT_EQ(Text("TouchText"), LocalizationManager::Instance->GetLocalizedText("touch_the_screen"));
  // The comparison above would also pass if both sides were empty, so this rules that out.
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
  // Had this tap restarted the one-second wait, only about half a second would have passed at the
  // last steps and the scene would still be Title there.
  Tap("ScreenButton");  // ignored: the start keeps its first time
  // The waits add up to 0.95 s, plus the frames run by the taps: just short of the change. The
  // 0.05 s that follows completes the second.
  game.Seconds(0.45);
  EXPECT_EQ(game.engine().activeScene()->name(), "Title");
  game.Seconds(0.05);
  EXPECT_EQ(game.engine().activeScene()->name(), "Game");
  EXPECT_NE(GameManager::instance, nullptr);
  game.Seconds(2);
  EXPECT_EQ(game.engine().activeScene()->name(), "Game");
}

// A text table that cannot be read must not lock the title: the keys show, the tap starts the game and
// the log says what is wrong with the file.
TEST(TitleWithoutTexts, AnUnreadableTableShowsTheKeysAndTheTapStillStartsTheGame) {
  // Kept so that the directory can be restored at the end; the setting outlives this test and
  // would affect later ones in the same process.
  const std::filesystem::path shipped = engine::ContentDirectory();
  // A folder of this run's own: parallel runs of the suite never share it.
  const engine::TempFolder dirParent;
  const std::filesystem::path dir = dirParent / "arenhold-title-texts-test";
  std::filesystem::remove_all(dir);
  std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
  // Each case pairs the file's bytes with the words expected in the log. The third has rows, but
  // they end in carriage returns alone, so a reader that splits on line feeds finds no row end.
  const struct {
    const char* bytes;
    const char* problem;
  } cases[] = {
      {"", "is empty"},
      {"KEY;KO;EN;JP;CN;RU;ES;FR;UA;VN;PT\n", "has no rows after its header"},
      {"KEY;KO;EN\rtouch_the_screen;a;b\rnow_loading;c;d\r", "has no line feeds"},
  };
  // Set before any scenario is built, so that each one starts with the copied folder in place.
  engine::SetContentDirectory(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    // Binary mode keeps the line endings exactly as listed. The temporary stream closes at the end
    // of this statement, so the bytes are written out before the scenario starts.
    std::ofstream(dir / "Localization.csv", std::ios::binary | std::ios::trunc) << c.bytes;
    testing::Scenario game;
    game.StartInTitle();
    // Returns a copy of the text, unlike the fixture's helper, since auto drops the reference.
    auto text = [&](const char* name) {
      return game.engine().Find(name)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("TouchText"), "touch_the_screen");
    engine::Button* button = game.engine().Find("ScreenButton")->GetComponent<engine::Button>();
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
    EXPECT_EQ(text("TouchText"), "now_loading");
    game.Seconds(1.1);
    EXPECT_EQ(game.engine().activeScene()->name(), "Game");
    EXPECT_TRUE(game.log.Contains("==Failed to parse Localization.csv:\n"));
    EXPECT_TRUE(game.log.Contains(c.problem));
  }
  // A failed EXPECT does not leave the function, so this restore is still reached when a case
  // fails.
  engine::SetContentDirectory(shipped);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
