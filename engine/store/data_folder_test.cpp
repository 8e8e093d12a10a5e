/*
 * Claims folders on the real file system and checks both the returned pointer and the text of the
 * error. One test follows a claim through its life: made, refused to a second claimant, released
 * and taken again. The other runs a table of paths, each with the reason its refusal is expected
 * to name.
 */
#include "engine/store/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/store/testing/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, OneClaimAtATimeAndTheFolderIsPrivate) {
  TempFolder temp;
  const fs::path folder = temp / "new" / "data";
  std::string error;
  auto first = DataFolder::Claim(folder, error);
  ASSERT_NE(first, nullptr) << error;
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // flock belongs to the open file, so a second claim in this process meets the lock as another
  // process would.
  EXPECT_EQ(DataFolder::Claim(folder, error), nullptr);
  EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
  EXPECT_NE(error.find("in use by another Arenhold process (pid " + std::to_string(::getpid()) + ")"),
            std::string::npos)
      << error;

  // Frees the lock by closing its descriptor; the lock file left behind does not stop the next
  // claim.
  first.reset();
  EXPECT_NE(DataFolder::Claim(folder, error), nullptr) << "released with its holder: " << error;
}

TEST(DataFolder, AnUnusablePathIsRefusedNamingItAndWhy) {
  TempFolder temp;
  std::ofstream(temp / "plain") << "x";
  struct Case {
    fs::path path;
    const char* reason;
  };
  // A named string, since the case below keeps only a pointer into it.
  const std::string underAFile = (temp / "plain").string() + " is a file, not a folder";
  std::vector<Case> cases = {
      {temp / "plain", "it is a file, not a folder"},
      {temp / "plain" / "under", underAFile.c_str()},
  };
  if (::geteuid() != 0) {  // permissions do not stop root
    fs::create_directories(temp / "locked");
    fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back({temp / "locked", "it is not writable"});
    cases.push_back({temp / "locked" / "inner", "it cannot be created"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string error;
    EXPECT_EQ(DataFolder::Claim(c.path, error), nullptr);
    EXPECT_NE(error.find("the data folder " + c.path.string() + " cannot be used: "), std::string::npos)
        << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // As root this folder was never made; with an error code the call reports that instead of
  // throwing.
  std::error_code ec;
  fs::permissions(temp / "locked", fs::perms::owner_all, ec);
}

}  // namespace
}  // namespace engine
