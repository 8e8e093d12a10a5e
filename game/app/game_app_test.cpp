#include "game/app/game_app.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/content/content_directory.h"
#include "engine/device/test_device.h"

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

  std::ofstream(dir / "scene_defaults.json") << R"({"GameConfig": {"windUpDuration": "slow"}})";
  EXPECT_EQ(GameApp::Create({}, device, error), nullptr);
  EXPECT_NE(error.find("scene_defaults.json"), std::string::npos) << error;
  EXPECT_NE(error.find("windUpDuration"), std::string::npos) << error;

  engine::SetContentDirectory(shipped);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
