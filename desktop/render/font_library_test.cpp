#include "desktop/render/font_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/content_directory.h"
#include "engine/store/testing/temp_folder.h"
#include "game/presentation/font_roles.h"

namespace desktop {
namespace {

// A player without the fonts gets one line that says what to install.
TEST(FontLibraryTest, AMissingFamilyNamesThePackageToInstall) {
  const std::filesystem::path previous = engine::ContentDirectory();
  // A folder of this run's own: parallel runs of the suite never share it.
  const engine::TempFolder dirParent;
  const std::filesystem::path dir = dirParent / "arenhold-font-library-test";
  std::filesystem::create_directories(dir);
  {
    std::ofstream fonts(dir / "fonts.json");
    fonts << "{\"fonts\": {";
    const char* separator = "";
    for (std::string_view role : game::FontRoles::kRoles) {
      fonts << separator << "\"" << role << "\": \"Noto Sans CJK Nowhere\"";
      separator = ", ";
    }
    fonts << "}}";
  }
  engine::SetContentDirectory(dir);
  std::string error;
  const auto roles = game::FontRoles::Load(error);
  engine::SetContentDirectory(previous);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(roles.has_value()) << error;

  EXPECT_EQ(FontLibrary::Open(*roles, error), nullptr);
  EXPECT_NE(error.find("Noto Sans CJK Nowhere"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-noto-cjk"), std::string::npos) << error;
}

}  // namespace
}  // namespace desktop
