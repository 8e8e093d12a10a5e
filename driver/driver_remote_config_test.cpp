// Remote configuration and the QA console as a scripted player meets them: the cache and ResetGame,
// the token typed into the console and what it never reaches.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/driver.h"
#include "game/core/game_manager.h"
#include "halvex/qa/hx_qa_mode_console.h"
#include "halvex/qa/hx_qa_mode_persistence_client.h"

namespace game {
namespace {

// Reads the whole file byte for byte. A file that is not there gives an empty string instead of an
// error, so a check that looks for content fails on it by itself.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id in the folder's name keeps test processes running side by side apart. The folder
// is emptied before and after each test, so nothing cached by one test answers for the next.
struct DriverRemoteConfig : ::testing::Test {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("arenhold-driver-remote-" + std::to_string(::getpid()));
  DriverRemoteConfig() { std::filesystem::remove_all(folder); }
  ~DriverRemoteConfig() override {
    // The override belongs to the whole process, not to a driver, so a path left here would carry
    // over into later tests.
    halvex::HXQAModePersistenceClient::TokenFileOverride().clear();
    std::filesystem::remove_all(folder);
  }
  // The driver's data gets a subfolder of its own, which leaves room beside it for files that must
  // not count as game data.
  DriverOptions Options() {
    DriverOptions options;
    options.dataDir = folder / "data";
    options.publisher.answer =
        R"([{"id":"42","type":"ABTEST","name":"T42","params":{"PremiumDailyGems":500}}])";
    return options;
  }
};

// The cache must first be seen on disk with the served T42 entry in it; otherwise its absence
// after ResetGame would prove nothing.
TEST_F(DriverRemoteConfig, ResetGameRemovesTheRemoteCache) {
  DriverOptions options = Options();
  options.startInGame = true;
  std::string error;
  auto driver = Driver::Create(options, error);
  ASSERT_TRUE(driver) << error;
  std::ostringstream out;
  ASSERT_TRUE(driver->Execute("wait 1", out));
  ASSERT_NE(ReadFile(folder / "data" / "remoteConfig.json").find("T42"), std::string::npos);
  ASSERT_NE(GameManager::instance, nullptr);
  GameManager::instance->ResetGame();
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "remoteConfig.json"));
}

TEST_F(DriverRemoteConfig, ATokenTypedIntoTheConsoleStaysInItsOwnFile) {
  const std::string token = "Tester-Token-7781";
  // Placed beside the data folder, not in it, so the scan at the end can demand that no data file
  // holds the token.
  halvex::HXQAModePersistenceClient::TokenFileOverride() = folder / "config" / "hx_qa_token";
  DriverOptions options = Options();
  options.settings.installedApps = "com.halvex.qa";
  // Of the three only k1 may end up enabled: k2 is still a draft, and k3 is approved but bound to
  // a device id.
  options.publisher.qaVariables = R"([
    {"id":"k1","type":"CONFIG","name":"base","status":"APPROVED","params":{"WindUpDuration":0.9}},
    {"id":"k2","type":"CONFIG","name":"draft","status":"DRAFT","params":{"WindUpDuration":0.1}},
    {"id":"k3","type":"CONFIG","name":"mine","status":"APPROVED","device_id":"d","params":{}}])";
  std::string error;
  auto driver = Driver::Create(options, error);
  ASSERT_TRUE(driver) << error;
  // The tree is printed while the token is still in the field, and prefs and log are printed on
  // both sides of the restart, so each of these outputs gets its chance to leak it.
  std::istringstream script("wait 0.2\ntype qaTokenField " + token +
                            "\ntree\ntap qaSubmitTokenBtn\nwait 0.2\ntap qaLiveBtn\ntap qaSubmitBtn\n"
                            "active qaRestartNotice\nprefs\nlog\nrestart\nwait 1\nprefs\nlog\n");
  std::ostringstream out;
  EXPECT_EQ(driver->Run(script, out), 0) << out.str();
  EXPECT_EQ(out.str().find(token), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(R"("hx_qa_mode":{"type":"text","value":"auto"})"), std::string::npos);
  EXPECT_NE(out.str().find("qaRestartNotice\",\"active\":true"), std::string::npos);

  const auto enabled =
      nlohmann::json::parse(ReadFile(folder / "data" / "hx_qa_mode_enabled_remoteConfig.json"));
  ASSERT_EQ(enabled.size(), 1u);
  EXPECT_EQ(enabled[0]["id"], "k1");
  EXPECT_EQ(ReadFile(folder / "config" / "hx_qa_token"), token);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "config" / "hx_qa_token").c_str(), &info), 0);
  // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The second start verifies the kept token and runs on the chosen variables.
  EXPECT_NE(out.str().find("QA mode: the chosen variables are the answer"), std::string::npos);

  // The floating menu: expanded in 0.2 s, its log shared as a private file, and dragged it stays inside.
  std::istringstream menu("tap qaExpandBtn\nwait 0.25\nactive qaShareLogsBtn\ntap qaShareLogsBtn\nlog\n");
  std::ostringstream menuOut;
  EXPECT_EQ(driver->Run(menu, menuOut), 0) << menuOut.str();
  EXPECT_NE(menuOut.str().find("qaShareLogsBtn\",\"active\":true"), std::string::npos) << menuOut.str();
  EXPECT_NE(menuOut.str().find("Log shared as " + (folder / "data" / "hx_logs.txt").string()),
            std::string::npos);
  ASSERT_EQ(::stat((folder / "data" / "hx_logs.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  halvex::HXQAModeConsole& console = *halvex::HXQAModeConsole::instance;
  // The lower limit for y depends on the height, so the menu must be fully expanded before it is
  // dragged.
  EXPECT_FLOAT_EQ(console.MenuHeight(), halvex::HXQAModeConsole::ExpandedHeight());
  console.DragMenu(-5000, -5000);
  // 40 - 720 + 240 = -440 is the far stop on x and -40 the near one, so the menu has 400 units of
  // travel across however far the drag goes.
  EXPECT_FLOAT_EQ(console.MenuAnchoredX(), 40 - 720 + 240);
  EXPECT_FLOAT_EQ(console.MenuAnchoredY(), 40 - 1280 + console.MenuHeight());
  console.DragMenu(9000, 9000);
  EXPECT_FLOAT_EQ(console.MenuAnchoredX(), -40);
  EXPECT_FLOAT_EQ(console.MenuAnchoredY(), -40);

  // Runs last so that the shared log is searched along with the caches and the save.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data")) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(ReadFile(entry.path()).find(token), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace game
