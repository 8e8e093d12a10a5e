#include "engine/log/rotating_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RotatingFileTest : ::testing::Test {
  fs::path folder =
      fs::temp_directory_path() /
      ("arenhold-rotating-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
};

// Writes of 4 bytes into a 10-byte file: two fit, the third moves the file aside. With no older copy
// kept the full file is simply dropped.
TEST_F(RotatingFileTest, AFullFileMovesAsideAndTheOldestGoes) {
  const struct {
    int kept;
    std::vector<std::pair<const char*, const char*>> files;  // name, content after seven writes
  } cases[] = {
      {2, {{"e.txt", "aaa\n"}, {"e.1.txt", "aaa\naaa\n"}, {"e.2.txt", "aaa\naaa\n"}, {"e.3.txt", nullptr}}},
      {1, {{"e.txt", "aaa\n"}, {"e.1.txt", "aaa\naaa\n"}, {"e.2.txt", nullptr}}},
      {0, {{"e.txt", "aaa\n"}, {"e.1.txt", nullptr}}},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    RotatingFile file(folder / "e.txt", 10, c.kept, RotatingFile::NumberBeforeExtension);
    for (int i = 0; i < 7; ++i) ASSERT_EQ(file.Append("aaa\n"), 0);
    for (const auto& [name, content] : c.files) {
      if (content == nullptr) {
        EXPECT_FALSE(fs::exists(folder / name)) << c.kept << " " << name;
      } else {
        EXPECT_EQ(Read(folder / name), content) << c.kept << " " << name;
      }
    }
  }
}

// One write larger than the limit still lands whole, in a file of its own; the next write starts a
// fresh file. A file reopened after Close continues with its size read back from the disk.
TEST_F(RotatingFileTest, AnOversizedWriteLandsAndAReopenedFileKeepsCounting) {
  const fs::path path = folder / "arenhold.log";
  RotatingFile file(path, 10, 3, RotatingFile::NumberAfterName);
  ASSERT_EQ(file.Append("123456"), 0);
  ASSERT_EQ(file.Close(), 0);
  RotatingFile again(path, 10, 3, RotatingFile::NumberAfterName);
  ASSERT_EQ(again.Append("0123456789abcdef"), 0);
  ASSERT_EQ(again.Append("x"), 0);
  EXPECT_EQ(Read(folder / "arenhold.log.2"), "123456");
  EXPECT_EQ(Read(folder / "arenhold.log.1"), "0123456789abcdef");
  EXPECT_EQ(Read(path), "x");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RotatingFileTest, AMissingFolderIsReportedNotThrown) {
  RotatingFile file(folder / "gone" / "f.log", 10, 1, RotatingFile::NumberAfterName);
  EXPECT_EQ(file.Append("line\n"), ENOENT);
  fs::create_directories(folder / "gone");
  EXPECT_EQ(file.Append("line\n"), 0) << "the folder came back";
  EXPECT_EQ(Read(folder / "gone" / "f.log"), "line\n");
}

// What sits at the file's name when it is not a plain file of ours (planted by someone who wants the
// game to append to their target, or left by a tool): nothing is written, and the reason is clear.
TEST_F(RotatingFileTest, ALinkOrAnotherKindOfFileAtItsNameIsRefused) {
  std::ofstream(folder / "target") << "kept\n";
  fs::create_symlink(folder / "target", folder / "link.log");
  ASSERT_EQ(::mkfifo((folder / "fifo.log").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* described;
  } cases[] = {{"link.log", "symbolic link"}, {"fifo.log", "not a regular file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RotatingFile file(folder / c.name, 100, 1, RotatingFile::NumberAfterName);
    const int error = file.Append("line\n");
    EXPECT_NE(error, 0);
    EXPECT_NE(RotatingFile::Describe(error).find(c.described), std::string::npos)
        << RotatingFile::Describe(error);
  }
  EXPECT_EQ(Read(folder / "target"), "kept\n");
}

}  // namespace
}  // namespace engine
