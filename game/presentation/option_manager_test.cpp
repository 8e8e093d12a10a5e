/*
 * Drives the options panel by its buttons and sliders in a started game, then reads the stored
 * settings, the audio sources and the toast. The first fixture covers volumes, switches, language
 * and the refusal during a challenge. The second adds a temporary data folder, so a save can be
 * written to a file and read back; values change between export and import where it matters
 * whether the save was replaced.
 */
#include "game/presentation/option_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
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
  // The press is queued and a frame is run, so it is handled inside the engine's loop as a
  // player's press would be. The name must exist in the scene, with a Button on that node.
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
  // OptionPanelOnOff sets this while the panel is open; the last line checks that closing lifts
  // it.
  EXPECT_TRUE(DataCtrl::OpponentOnlyIdle);
  options().efxSlider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(DataCtrl::EfxVolume, 0.3f);
  EXPECT_FLOAT_EQ(audio.PlayerEfxSource->volume, 0.3f);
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
  // Each of the two taps flips a switch that starts on in a fresh save.
  Tap("rightHandedToggle");
  EXPECT_FALSE(DataCtrl::RightHanded);
  Tap("efxToggle");
  EXPECT_EQ(DataCtrl::IsEfx, 0);
  // The button's number is the language id and also the index into languageName.
  Tap("languageBtn6");
  EXPECT_EQ(DataCtrl::LanguageId, 6);
  EXPECT_EQ(options().languageText->text, options().languageName[6]);
  EXPECT_EQ(options().versionText->text, "v_0.1.0");
}

TEST_F(OptionsTest, ThePanelDoesNotOpenDuringAChallenge) {
  // Mode 1 is enough for InChallenge to hold.
  GameManager::instance->gameMode = 1;
  Tap("OptionBtn");
  EXPECT_FALSE(options().optionPanel->activeSelf());
  EXPECT_EQ(MessageManager::instance->lastMessage(), 15);
}

// The options' save copy: a fixed file in the data folder, named by the toast. An import asks first,
// naming the level, gold and gems of both saves; only the answer replaces anything. A copy that fails
// the save gateway's checks is refused by key, before any question, and the save stays as it was.
struct SaveCopyTest : ::testing::Test {
  // Declared before the game, so it is destroyed after it and the data folder outlives the running
  // scenario.
  engine::TempFolder folder;
  std::unique_ptr<testing::Scenario> game;
  // Must equal the name behind SaveDocument::kPanelFileName, since the tests look for the file
  // here.
  std::filesystem::path file = folder.Path() / "save-export.json";
  // Not in the constructor, since each test picks its language, which is set before StartInGame.
  void Start(engine::SystemLanguage language) {
    GameOptions options;
    options.dataDir = folder.Path();
    game = std::make_unique<testing::Scenario>(options);
    game->device.language = language;
    game->StartInGame();
    game->Frames(2);
  }
  void Tap(const char* name) {
    engine::Button* button = game->engine().Find(name)->GetComponent<engine::Button>();
    game->engine().QueueInput([button] { button->Tap(); });
    game->Frames(1);
  }
  static std::string Toast() { return MessageManager::instance->MessageText->text; }
  static engine::Node& Question() { return *OptionManager::Instance->importPanel; }
};

TEST_F(SaveCopyTest, ImportAsksNamingBothSavesAndOnlyTheAnswerReplacesTheSave) {
  Start(engine::SystemLanguage::English);
  // These values go into the file; the later ones, 5, 3 and 40, are the save that would be
  // replaced.
  DataCtrl::Gem = 321;
  DataCtrl::PlayerLvl = 12;
  DataCtrl::Gold = 215800.0;
  Tap("OptionBtn");
  Tap("exportSaveBtn");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Toast(), "Save exported to save-export.json");

  DataCtrl::Gem = 5;
  DataCtrl::PlayerLvl = 3;
  DataCtrl::Gold = 40.0;
  Tap("importSaveBtn");
  ASSERT_TRUE(Question().activeInHierarchy());
  EXPECT_EQ(OptionManager::Instance->importQuestion->text,
            "Replace this save with the file?\nThis save: Lv.3, 40 gold, 5 gems\n"
            "The file: Lv.12, 215.8K gold, 321 gems");
  EXPECT_EQ(DataCtrl::Gem, 5) << "nothing changes before the answer";

  Tap("importCancelBtn");
  EXPECT_FALSE(Question().activeInHierarchy());
  EXPECT_EQ(DataCtrl::Gem, 5);
  EXPECT_EQ(DataCtrl::PlayerLvl, 3);

  // The question is opened a second time because the cancel dropped the pending copy.
  Tap("importSaveBtn");
  // The file changes while the question shows: the answer imports the copy the question named.
  std::filesystem::remove(file);
  Tap("importConfirmBtn");
  EXPECT_FALSE(Question().activeInHierarchy());
  EXPECT_EQ(Toast(), "Save imported from save-export.json");
  EXPECT_EQ(DataCtrl::Gem, 321);
  EXPECT_EQ(DataCtrl::PlayerLvl, 12);
  EXPECT_DOUBLE_EQ(DataCtrl::Gold, 215800.0);
}

TEST_F(SaveCopyTest, ABadOrMissingCopyIsRefusedWithoutAQuestion) {
  Start(engine::SystemLanguage::English);
  Tap("OptionBtn");
  // No export has run in this fresh folder, so the read itself fails; the toast gives the file
  // name without its folder.
  Tap("importSaveBtn");
  EXPECT_FALSE(Question().activeInHierarchy());
  EXPECT_EQ(Toast(), "Nothing imported: cannot read save-export.json");

  DataCtrl::Gem = 321;
  Tap("exportSaveBtn");
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Matches the exported entry character by character; if the format changes, the assertion below
  // prints the whole document before the replace is reached.
  const std::string gem = R"({"key":"gem","type":"int","value":321})";
  ASSERT_NE(text.find(gem), std::string::npos) << text;
  // Adds a gold entry whose text is not a usable number. The document is still well formed, so the
  // refusal comes from the check of its values.
  text.replace(text.find(gem), gem.size(), gem + R"(, {"key":"gold","type":"text","value":"NaN"})");
  // The temporary stream closes at the end of this statement, so the import reads the complete
  // file.
  std::ofstream(file) << text;
  // 7 differs from the 321 in the file, so an import that went through would show.
  DataCtrl::Gem = 7;
  Tap("importSaveBtn");
  EXPECT_FALSE(Question().activeInHierarchy());
  EXPECT_NE(Toast().find("Nothing imported"), std::string::npos) << Toast();
  EXPECT_NE(Toast().find("gold"), std::string::npos) << Toast();
  EXPECT_EQ(DataCtrl::Gem, 7);
}

// The question and the toasts speak the player's language, as the rest of the panel does.
TEST_F(SaveCopyTest, TheQuestionAndTheToastsAreInThePlayersLanguage) {
  Start(engine::SystemLanguage::Russian);
  DataCtrl::Gem = 9;
  Tap("OptionBtn");
  Tap("exportSaveBtn");
  EXPECT_EQ(Toast(), "Сохранение экспортировано в save-export.json");
  Tap("importSaveBtn");
  ASSERT_TRUE(Question().activeInHierarchy());
  // rfind with position 0 matches only at the start, so this tests the first line and leaves the
  // rest open.
  EXPECT_EQ(OptionManager::Instance->importQuestion->text.rfind("Заменить сохранение файлом?\n", 0), 0u)
      << OptionManager::Instance->importQuestion->text;
  EXPECT_NE(OptionManager::Instance->importQuestion->text.find("самоцветы 9"), std::string::npos);
  Tap("importConfirmBtn");
  EXPECT_EQ(Toast(), "Сохранение импортировано из save-export.json");
  const auto caption = [this](const char* button) {
    return game->engine().Find(button)->Find("caption")->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(caption("exportSaveBtn"), "Экспорт");
  EXPECT_EQ(caption("importSaveBtn"), "Импорт");
}

}  // namespace
}  // namespace game
