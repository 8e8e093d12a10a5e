#include "game/app/game_app.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/content_directory.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/store/sqlite_pref_store.h"
#include "engine/store/testing/temp_folder.h"
#include "game/core/data_ctrl.h"

namespace game {
namespace {

// Start-up needs every content file; the first one missing or broken is named in the one error.
TEST(GameApp, MissingOrBrokenContentStopsTheStartNamingTheFile) {
  const std::filesystem::path shipped = engine::ContentDirectory();
  // A folder of this run's own: parallel runs of the suite never share it.
  const engine::TempFolder dirParent;
  const std::filesystem::path dir = dirParent / "arenhold-content-test";
  std::filesystem::remove_all(dir);
  std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
  engine::SetContentDirectory(dir);
  engine::ScriptedDevice device;
  std::string error;
  EXPECT_NE(GameApp::Create({}, device, error), nullptr) << error;

  std::filesystem::remove(dir / "LanguageTable.json");
  EXPECT_EQ(GameApp::Create({}, device, error), nullptr);
  EXPECT_NE(error.find((dir / "LanguageTable.json").string()), std::string::npos) << error;

  // Balancing numbers have built-in values: a refused file is one error line and the game starts.
  {
    engine::LogCapture log;
    std::filesystem::copy_file(shipped / "LanguageTable.json", dir / "LanguageTable.json");
    std::ofstream(dir / "balancing.json") << R"({"opponentMaxHpMultiplier": 0})";
    EXPECT_NE(GameApp::Create({}, device, error), nullptr) << error;
    EXPECT_TRUE(log.Contains("\"opponentMaxHpMultiplier\" is 0, but must be above 0"));
    EXPECT_TRUE(log.Contains("the built-in balancing values are used"));
  }

  std::ofstream(dir / "scene_defaults.json") << R"({"GameConfig": {"windUpDuration": "slow"}})";
  EXPECT_EQ(GameApp::Create({}, device, error), nullptr);
  EXPECT_NE(error.find("scene_defaults.json"), std::string::npos) << error;
  EXPECT_NE(error.find("windUpDuration"), std::string::npos) << error;

  engine::SetContentDirectory(shipped);
  std::filesystem::remove_all(dir);
}

// The saved hit points as a fresh session would read them: from the file.
std::string HpOnDisk(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string text;
  // Read-only, so that looking at the save neither creates nor changes it.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'playerCurrentHp'", -1, &select, nullptr);
    // The text belongs to the statement, so it is copied into the string before the statement is
    // finalized. Without a row the result stays empty.
    if (sqlite3_step(select) == SQLITE_ROW)
      text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    sqlite3_finalize(select);
  }
  sqlite3_close_v2(db);
  return text;
}

// Hit points regenerate in every frame of an idle fight: they reach the save about once a second (or
// with a frame that commits anyway), not with every frame, and the quit writes the last value.
TEST(GameApp, RegeneratingHitPointsReachTheSaveAboutOnceASecond) {
  engine::TempFolder folder;
  engine::ScriptedDevice device;
  std::string error;
  GameOptions options;
  options.dataDir = folder.Path();
  auto app = GameApp::Create(options, device, error);
  ASSERT_NE(app, nullptr) << error;
  app->Start();
  app->LoadGameScene();
  engine::Engine& engine = app->engine();
  auto& store = dynamic_cast<engine::SqlitePrefStore&>(app->prefs());
  ASSERT_TRUE(store.IsPersistent());
  engine.RunSeconds(2);
  DataCtrl::PlayerCurrentHp = 1.0;  // a blow took most of them
  const std::filesystem::path file = folder / "prefs.sqlite3";
  int inMemory = 0;
  int onDisk = 0;
  double lastInMemory = DataCtrl::PlayerCurrentHp;
  std::string lastOnDisk = HpOnDisk(file);
  for (int frame = 0; frame < 180; ++frame) {  // three seconds
    engine.Step();
    store.WaitForWriter();
    if (DataCtrl::PlayerCurrentHp != lastInMemory) ++inMemory;
    lastInMemory = DataCtrl::PlayerCurrentHp;
    if (const std::string now = HpOnDisk(file); now != lastOnDisk) {
      ++onDisk;
      lastOnDisk = now;
    }
  }
  EXPECT_GT(inMemory, 150) << "the hit points regenerate in (nearly) every frame";
  EXPECT_GE(onDisk, 2);
  EXPECT_LE(onDisk, 6);
  engine.Quit();
  app.reset();
  EXPECT_EQ(std::stod(HpOnDisk(file)), lastInMemory);
}

// A wrongly typed language table is one clear line naming the member, never a thrown JSON error.
TEST(GameApp, AWronglyTypedLanguageTableIsRefusedNamingTheMember) {
  const std::filesystem::path shipped = engine::ContentDirectory();
  // A folder of this run's own: parallel runs of the suite never share it.
  const engine::TempFolder dirParent;
  const std::filesystem::path dir = dirParent / "arenhold-language-table-test";
  std::filesystem::remove_all(dir);
  std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
  std::ifstream in(shipped / "LanguageTable.json");
  const nlohmann::json table = nlohmann::json::parse(in);
  const struct {
    void (*edit)(nlohmann::json&);
    const char* problem;
  } cases[] = {
      {[](nlohmann::json& t) { t["languages"][2] = "x"; }, "languages[2] must be an object"},
      {[](nlohmann::json& t) { t["languages"][0]["lang"] = 0; }, "languages[0].lang must be a text"},
      {[](nlohmann::json& t) { t["rows"][0]["index"] = 1ULL << 60; }, "rows[0].index must be a whole number"},
      {[](nlohmann::json& t) { t["rows"][1]["EN"] = 5; }, "rows[1].EN must be a text"},
      {[](nlohmann::json& t) { t["rows"] = 1; }, "\"rows\" must be an array"},
      {[](nlohmann::json& t) { t = nlohmann::json::array(); }, "must be an object"},
  };
  engine::SetContentDirectory(dir);
  engine::ScriptedDevice device;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    nlohmann::json edited = table;
    c.edit(edited);
    std::ofstream(dir / "LanguageTable.json") << edited.dump();
    std::string error;
    EXPECT_EQ(GameApp::Create({}, device, error), nullptr);
    EXPECT_NE(error.find("LanguageTable.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
  std::ofstream(dir / "LanguageTable.json") << "{\"languages\": [\n  {\"lang\": \"KO\"},,\n";
  std::string error;
  EXPECT_EQ(GameApp::Create({}, device, error), nullptr);
  EXPECT_NE(error.find("syntax error at line 2, column 18"), std::string::npos) << error;
  engine::SetContentDirectory(shipped);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
