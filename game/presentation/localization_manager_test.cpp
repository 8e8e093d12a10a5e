/*
 * Checks the table parser on a text in memory, then the whole path from resource to label in a
 * small engine scene. Each scene test gets its own content directory, store and device; what it
 * wants saved or removed must be in place before Start, which loads the scene and so reads the
 * language and the table. After that the tests change the language through OptionManager and look
 * at the label's text and font.
 */
#include "game/presentation/localization_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_directory.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/memory_pref_store.h"
#include "engine/ui/text.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"
#include "game/presentation/option_manager.h"

namespace game {
namespace {

// Each line of the text breaks or bends one rule: too few cells, a repeated key, no key, a
// carriage return, no final line feed.
TEST(LocalizationParse, FollowsTheResourceRules) {
  engine::LogCapture log;
  LocalizationTable table;
  LocalizationManager::Parse(
      "key;KO;EN;JP;CN;RU;ES;FR;UA;VN;PT\n"
      "ok;확인;OK;OK;确定;ОК;Vale;OK;Гаразд;OK;OK\n"
      "two_lines;;First\\nSecond\n"
      "cut;;before;after\n"
      "ok;dup;Duplicate\n"
      ";skipped;Skipped\n"
      "crlf;;Windows\r\n"
      "last;;no line feed",
      table);
  // The five are ok, two_lines, cut, crlf and last; the header, the second "ok" and the row
  // without a key add nothing.
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table.at("ok").Column(GameLanguage::English), "OK");
  EXPECT_EQ(table.at("ok").Column(GameLanguage::Ukrainian), "Гаразд");
  EXPECT_EQ(table.at("two_lines").Column(GameLanguage::English), "First\nSecond");
  EXPECT_EQ(table.at("two_lines").Column(GameLanguage::Korean), "");
  EXPECT_EQ(table.at("two_lines").Column(GameLanguage::Portuguese), "");  // missing cells are empty
  EXPECT_EQ(table.at("cut").Column(GameLanguage::English), "before");
  EXPECT_EQ(table.at("cut").Column(GameLanguage::Japanese), "after");
  // Only the line feed ends a line, so the carriage return stays in the last cell.
  EXPECT_EQ(table.at("crlf").Column(GameLanguage::English), "Windows\r");
  EXPECT_EQ(table.at("last").Column(GameLanguage::English), "no line feed");
  EXPECT_TRUE(log.Contains("==Localization id \"ok\" is already registered."));
  EXPECT_FALSE(table.contains("key"));
}

// A scene of labels below GameHolder over a small table of its own.
struct LocalizationScene : ::testing::Test {
  // The test's name is part of the path, so two tests of one run don't share a table.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("arenhold-l10n-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Initialised before the constructor's body changes the directory, so it holds the one to
  // restore.
  std::filesystem::path previous = engine::ContentDirectory();
  engine::MemoryPrefStore store;
  engine::ScriptedDevice device;
  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine;
  engine::Text* title = nullptr;
  engine::Text* hidden = nullptr;

  // The French cell of the one row is left empty on purpose: the test of empty cells rests on it.
  LocalizationScene() {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Localization.csv")
        << "key;KO;EN;JP;CN;RU;ES;FR;UA;VN;PT\n"
           "victory;승리;Victory;勝利;胜利;победа;Victoria;;перемога;chiến thắng;Vitória\n";
    engine::SetContentDirectory(dir);
  }
  ~LocalizationScene() override {
    // The engine goes first, while the store, the device and the directory it was given still
    // exist.
    engine.reset();
    engine::SetContentDirectory(previous);
    std::filesystem::remove_all(dir);
  }

  // `title` and `hidden` are set while the scene is built, so they are null until this returns.
  void Start(engine::SystemLanguage language) {
    device.language = language;
    engine = std::make_unique<engine::Engine>();
    engine->SetPrefStore(&store);
    engine->SetDevice(&device);
    engine->RegisterScene(0, "Game", [this](engine::Scene& scene) {
      scene.root().AddChild("LocalizationManager").AddComponent<LocalizationManager>();
      scene.root().AddChild("OptionManager").AddComponent<OptionManager>();
      engine::Node& holder = scene.root().AddChild("GameHolder");
      engine::Node& a = holder.AddChild("Title");
      // The "?" shows later whether a label wrote its text or left it alone.
      title = &a.AddComponent<engine::Text>("?");
      a.AddComponent<LocalizedTextView>("victory", /*upperCase=*/true);
      a.AddComponent<LocalizationFontModifier>();
      engine::Node& b = holder.AddChild("Later");
      hidden = &b.AddComponent<engine::Text>("?");
      b.AddComponent<LocalizedTextView>("victory");
      // Inactive before the scene load is announced, so the manager doesn't gather this label.
      b.SetActive(false);
    });
    engine->LoadScene(0);
  }
};

TEST_F(LocalizationScene, LabelsAreFilledInTheDeviceLanguageAndInCapitals) {
  Start(engine::SystemLanguage::Russian);
  // Columns count from 0 as KO, EN, JP, CN, RU, so Russian is 4.
  EXPECT_EQ(store.GetInt("Language"), 4);
  EXPECT_EQ(title->text, "ПОБЕДА");
  EXPECT_EQ(title->font, "russianUkrainianFont");
  EXPECT_EQ(hidden->text, "?");
  hidden->node().SetActive(true);  // a label shown later asks for its text
  EXPECT_EQ(hidden->text, "победа");
}

TEST_F(LocalizationScene, LanguageChoiceRebuildsAndEmptyCellsHaveNoFallback) {
  Start(engine::SystemLanguage::Vietnamese);
  EXPECT_EQ(title->text, "CHIẾN THẮNG");
  OptionManager::Instance->SelectLanguage(static_cast<int>(GameLanguage::French));
  EXPECT_EQ(store.GetInt("Language"), 6);
  EXPECT_EQ(LocalizationManager::Instance->GetLocalizedText("victory"), "");
  EXPECT_EQ(title->text, "CHIẾN THẮNG");  // an empty text leaves the label as it was
  // The font follows the language alone, so it changes even where the text could not.
  EXPECT_EQ(title->font, "boosterFont");
  OptionManager::Instance->SelectLanguage(static_cast<int>(GameLanguage::Japanese));
  // The label kept its old text under French but is still gathered, so the next language with a
  // text reaches it.
  EXPECT_EQ(title->text, "勝利");
  EXPECT_EQ(title->font, "japaneseFont");
  EXPECT_EQ(LocalizationManager::Instance->GetLocalizedText("no_such_key"), "");
}

TEST_F(LocalizationScene, TheSavedChoiceWinsOverTheDevice) {
  // Index 2 is the Japanese column; it has to be stored before Start to count as an earlier
  // choice.
  store.SetInt("Language", 2);
  Start(engine::SystemLanguage::German);
  EXPECT_EQ(title->text, "勝利");
  store.SetInt("Language", 42);  // out of range reads as English
  EXPECT_EQ(LocalizationManager::LanguageOfIndex(42), GameLanguage::English);
}

TEST_F(LocalizationScene, GermanDevicesStartInEnglish) {
  Start(engine::SystemLanguage::German);
  // German has no column of its own, so English, index 1, is saved.
  EXPECT_EQ(store.GetInt("Language"), 1);
  EXPECT_EQ(title->text, "VICTORY");
}

// Without any table the keys stand in for the texts, so no screen goes blank (upper case as asked).
TEST_F(LocalizationScene, MissingResourceIsLoggedAndTheKeysShow) {
  // The constructor has already written the table, so it is removed before the scene load reads
  // it.
  std::filesystem::remove(dir / "Localization.csv");
  Start(engine::SystemLanguage::English);
  EXPECT_TRUE(log.Contains("==Failed to parse Localization.csv:"));
  // This is the key "victory" in capitals; the log line above shows that no table was read.
  EXPECT_EQ(title->text, "VICTORY");
  // A failed read still counts as a finished build, so lookups don't repeat it.
  EXPECT_TRUE(LocalizationManager::Instance->initialized());
}

// The node has no Text component, and the label reports this as soon as it is added, without a
// scene or a manager.
TEST(LocalizedTextView, LabelWithoutTextIsReported) {
  engine::Engine engine;
  engine::LogCapture log;
  engine.CreateNode("Broken").AddComponent<LocalizedTextView>("victory");
  EXPECT_TRUE(log.Contains("==LocalizedTextView not setup properly : Broken"));
}

}  // namespace
}  // namespace game
