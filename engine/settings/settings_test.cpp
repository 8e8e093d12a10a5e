/*
 * Runs Settings::Load on real files in a temporary folder with a made-up environment, and
 * InstalledApps on a value set by hand. The fixture names the folder after the running test and
 * afterwards removes it and clears the log's secrets, which would otherwise stay registered for
 * the next test.
 */
#include "engine/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "engine/log/log.h"

namespace engine {
namespace {

struct SettingsTest : ::testing::Test {
  std::filesystem::path folder;
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("arenhold-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    Log::ClearSecrets();
  }
  std::filesystem::path Write(const std::string& text, mode_t mode) {
    const auto file = folder / "settings.json";
    // The temporary stream closes at the end of this statement, so the text is on file before Load
    // reads it. The mode is set separately because the umask affects creation, and rewriting an
    // existing file keeps its old mode.
    std::ofstream(file) << text;
    ::chmod(file.c_str(), mode);
    return file;
  }
  static Settings::Environment Env(std::map<std::string, std::string> values) {
    // Captures the map by value, since the function outlives the argument. Names outside the map
    // give nullopt, so the machine's own variables cannot affect a test.
    return [values](std::string_view name) -> std::optional<std::string> {
      auto it = values.find(std::string(name));
      if (it == values.end()) return std::nullopt;
      return it->second;
    };
  }
};

TEST_F(SettingsTest, TheEnvironmentOverridesTheFileAndSecretsAreMasked) {
  LogCapture log;
  const auto file = Write(R"({"api_host": " http://127.0.0.1:9 ", "signing_secret": "file-secret-123",
                             "api_key": 7, "store_url": "https://store.example/arenhold"})",
                          0600);
  std::vector<std::string> warnings;
  const Settings s = Settings::Load(
      file,
      Env({{"ARENHOLD_API_HOST", "http://127.0.0.1:18080"}, {"ARENHOLD_GEOLOCATION_KEY", "geo-key-abc"}}),
      &warnings);
  EXPECT_EQ(s.apiHost, "http://127.0.0.1:18080");
  EXPECT_EQ(s.signingSecret, "file-secret-123");
  EXPECT_EQ(s.storeUrl, "https://store.example/arenhold");
  EXPECT_EQ(s.apiKey, "");  // a number is no text: ignored with a warning
  // Mode 0600 draws no warning, so the single one is for the numeric api_key.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("api_key"), std::string::npos);
  // One secret came from the file and the other from the environment, so both ways into the masker
  // are covered.
  Log::Info("signed with file-secret-123 and geo-key-abc");
  EXPECT_TRUE(log.Contains("signed with *** and ***"));
  EXPECT_FALSE(log.Contains("file-secret-123"));
}

TEST_F(SettingsTest, AFileOthersCanReadDrawsAWarningAndBrokenFilesLoadEmpty) {
  std::vector<std::string> warnings;
  // Mode 0644 gives group and others read access, which is enough for the warning.
  Settings::Load(Write(R"({"api_host": "x"})", 0644), {}, &warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("chmod 600"), std::string::npos);

  warnings.clear();
  const Settings broken = Settings::Load(Write("{not json", 0600), {}, &warnings);
  EXPECT_EQ(broken.apiHost, "");
  EXPECT_EQ(warnings.size(), 1u);

  warnings.clear();
  // About 200,000 characters, well under the size cap, so it is the depth that is refused. The
  // valid api_host before it is dropped too, as nothing is taken from a refused file.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const Settings tooDeep =
      Settings::Load(Write(R"({"api_host": "x", "other": )" + deep + "}", 0600), {}, &warnings);
  EXPECT_EQ(tooDeep.apiHost, "");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"other\" is nested deeper"), std::string::npos) << warnings[0];

  warnings.clear();
  const Settings none = Settings::Load(folder / "missing.json", {}, &warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(none.signingSecret, "");
  EXPECT_TRUE(none.InstalledApps().empty());

  Settings apps;
  apps.installedApps = " com.halvex.qa , ,other";
  EXPECT_EQ(apps.InstalledApps(), (std::vector<std::string>{"com.halvex.qa", "other"}));
}

}  // namespace
}  // namespace engine
