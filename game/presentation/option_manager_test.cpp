/*
 * Works the options panel through its real buttons in a started game and checks the settings, the
 * audio volumes and the toasts that result. Taps are queued as input and take effect in the next
 * frame, while sliders are set directly. The last test uses a scenario of its own with a data
 * folder, because the save copy needs a place on disk.
 */
#include "game/presentation/option_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/store/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

struct OptionsTest : ::testing::Test {
  testing::Scenario game;
  OptionsTest() {
    game.device.language = engine::SystemLanguage::English;
    game.StartInGame();
    game.Frames(1);
  }
  OptionManager& options() { return *OptionManager::Instance; }
  // The tap is queued and one frame is run, so its effects can be checked on return. The named
  // node must exist and carry a Button, as neither lookup is tested.
  void Tap(const char* name) {
    engine::Button* button = game.engine().Find(name)->GetComponent<engine::Button>();
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
  }
};

TEST_F(OptionsTest, FreshInstallPlaysAtFullVolumeAndTheEffectsSliderMovesOnlyTheEffects) {
  AudioManager& audio = *AudioManager::instance;
  EXPECT_FLOAT_EQ(audio.BGMSource->volume, 1.0f);
  EXPECT_FLOAT_EQ(audio.EfxSound->volume, 1.0f);
  Tap("OptionBtn");
  ASSERT_TRUE(options().optionPanel->activeSelf());
  // The idle-only flag follows the panel: set while it is open, cleared again after closeButton.
  EXPECT_TRUE(DataCtrl::OpponentOnlyIdle);
  // SetValue notifies, unlike the silent setter in Start, so this runs UpdateSoundsVolume as a
  // player's drag would.
  options().efxSlider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(DataCtrl::EfxVolume, 0.3f);
  EXPECT_FLOAT_EQ(audio.PlayerEfxSource->volume, 0.3f);
  // The music is still at 1.0 here, which shows that the effects slider left it alone.
  EXPECT_FLOAT_EQ(audio.BGMSource->volume, 1.0f);
  options().bgmSlider->SetValue(0.6f);
  EXPECT_FLOAT_EQ(DataCtrl::BGMVolume, 0.6f);
  EXPECT_FLOAT_EQ(audio.BGMSource->volume, 0.6f);
  Tap("closeButton");
  EXPECT_FALSE(options().optionPanel->activeSelf());
  EXPECT_FALSE(DataCtrl::OpponentOnlyIdle);
}

TEST_F(OptionsTest, TheSwitchesAndTheLanguageAreSaved) {
  Tap("OptionBtn");
  EXPECT_EQ(options().languageText->text, "English");
  // Both switches start on in a fresh save, so a single tap turns each off.
  Tap("rightHandedToggle");
  EXPECT_FALSE(DataCtrl::RightHanded);
  Tap("efxToggle");
  EXPECT_EQ(DataCtrl::IsEfx, 0);
  // The button's number is the language index, and the same index picks the caption from
  // languageName.
  Tap("languageBtn6");
  EXPECT_EQ(DataCtrl::LanguageId, 6);
  EXPECT_EQ(options().languageText->text, options().languageName[6]);
  EXPECT_EQ(options().versionText->text, "v_0.1.0");
}

TEST_F(OptionsTest, ThePanelDoesNotOpenDuringAChallenge) {
  // Setting the mode directly puts the game in a challenge without playing into one; the tap is
  // then answered by message 15.
  GameManager::instance->gameMode = 1;
  Tap("OptionBtn");
  EXPECT_FALSE(options().optionPanel->activeSelf());
  EXPECT_EQ(MessageManager::instance->lastMessage(), 15);
}

// The options' save copy: a fixed file in the data folder, named by the toast; a copy that fails the
// gateway's checks is refused by key and the save stays as it was.
TEST(OptionsSaveCopyTest, ExportThenImportRestoresTheSaveAndABadCopyChangesNothing) {
  // Declared before the scenario, so it is destroyed after it and the folder outlives the game
  // that writes there.
  engine::TempFolder folder;
  GameOptions options;
  // The data folder has to be in the options before the scenario is built from them.
  options.dataDir = folder.Path();
  testing::Scenario game(options);
  game.device.language = engine::SystemLanguage::English;
  game.StartInGame();
  game.Frames(2);
  auto tap = [&game](const char* name) {
    engine::Button* button = game.engine().Find(name)->GetComponent<engine::Button>();
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
  };
  auto toast = [] { return MessageManager::instance->MessageText->text; };
  // The name is spelled out, so a changed kPanelFileName makes this test fail.
  const auto file = folder.Path() / "save-export.json";
  DataCtrl::Gem = 321;
  tap("OptionBtn");
  tap("exportSaveBtn");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(toast(), "Save exported to " + file.string());

  // A value different from the exported 321, so finding 321 again proves that the import restored
  // it.
  DataCtrl::Gem = 5;
  tap("importSaveBtn");
  EXPECT_EQ(toast(), "Save imported from " + file.string());
  EXPECT_EQ(DataCtrl::Gem, 321);

  std::string text;
  {
    // The inner scope closes the reader before the same file is written again below.
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Matches the exported entry character for character, so this depends on the key order and on
  // there being no spaces.
  const std::string gem = R"({"key":"gem","type":"int","value":321})";
  ASSERT_NE(text.find(gem), std::string::npos) << text;
  // Adds a "gold" entry of type text after the gem entry. The JSON stays well formed, so the
  // refusal comes from that entry, and the toast has to name its key.
  text.replace(text.find(gem), gem.size(), gem + R"(, {"key":"gold","type":"text","value":"NaN"})");
  std::ofstream(file) << text;
  // The file still says 321 for gems, so a partial import would show up as 321 instead of 7.
  DataCtrl::Gem = 7;
  tap("importSaveBtn");
  EXPECT_NE(toast().find("Nothing imported"), std::string::npos) << toast();
  EXPECT_NE(toast().find("gold"), std::string::npos) << toast();
  EXPECT_EQ(DataCtrl::Gem, 7);
}

}  // namespace
}  // namespace game
