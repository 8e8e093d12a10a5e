#include "game/app/game_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/content_directory.h"
#include "engine/device/test_device.h"
#include "engine/log/log.h"

namespace game {
namespace {

// Start-up needs every content file; the first one missing or broken is named in the one error.
TEST(GameApp, MissingOrBrokenContentStopsTheStartNamingTheFile) {
  const std::filesystem::path shipped = engine::ContentDirectory();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "arenhold-content-test";
  std::filesystem::remove_all(dir);
  std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
  engine::SetContentDirectory(dir);
  engine::TestDevice device;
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

// A wrongly typed language table is one clear line naming the member, never a thrown JSON error.
TEST(GameApp, AWronglyTypedLanguageTableIsRefusedNamingTheMember) {
  const std::filesystem::path shipped = engine::ContentDirectory();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "arenhold-language-table-test";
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
  engine::TestDevice device;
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
