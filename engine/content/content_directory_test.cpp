#include "engine/content/content_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A source tree with content/, a build folder, and an installed tree at some prefix.
class ContentDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs the tests of this fixture side by side.
    root_ = fs::path(testing::TempDir()) / (std::string("content_directory_test_") +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* folder : {"src/content", "src/build/app/cli", "opt/game/bin",
                               "opt/game/share/arenhold/content", "elsewhere/bin"}) {
      fs::create_directories(root_ / folder);
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Find(const fs::path& executable, std::string_view variable = "") const {
    return FindContentDirectory(root_ / executable, variable, "../share/arenhold/content",
                                root_ / "src/build", root_ / "src/content");
  }

  fs::path root_;
};

TEST_F(ContentDirectoryTest, InstalledExecutablesReadTheContentBesideThemWhileTheSourceTreeExists) {
  EXPECT_EQ(Find("opt/game/bin/arenhold"), root_ / "opt/game/share/arenhold/content");
}

TEST_F(ContentDirectoryTest, OnlyExecutablesOfTheBuildFolderReadTheSourceTree) {
  EXPECT_EQ(Find("src/build/app/cli/arenhold-cli"), root_ / "src/content");
  // A copy elsewhere without installed content names where it looked, so the error shows the path.
  EXPECT_EQ(Find("elsewhere/bin/arenhold"), root_ / "elsewhere/share/arenhold/content");
}

TEST_F(ContentDirectoryTest, TheVariableWinsOverEverything) {
  EXPECT_EQ(Find("opt/game/bin/arenhold", "/data/mine"), fs::path("/data/mine"));
}

}  // namespace
}  // namespace engine
