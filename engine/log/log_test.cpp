#include "engine/log/log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log/log_file_sink.h"
#include "engine/store/testing/temp_folder.h"

namespace engine {
namespace {

TEST(Log, CaptureSeesLinesWithLevelsAndTakeReturnsOnlyNewOnes) {
  LogCapture capture;
  Log::Info("[REMOTE CONFIG] Config loaded");
  Log::Warning("==Error when parsing amounts {}", 3);
  auto first = capture.Take();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].level, LogLevel::Info);
  EXPECT_EQ(first[0].text, "[REMOTE CONFIG] Config loaded");
  EXPECT_EQ(first[1].level, LogLevel::Warning);
  EXPECT_EQ(first[1].text, "==Error when parsing amounts 3");
  Log::Error("later");
  auto second = capture.Take();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].text, "later");
  EXPECT_EQ(capture.Lines().size(), 3u);
}

// A value whose formatting writes a line of its own (a formatter that logs): both lines come out whole,
// since lines are built in reused buffers.
struct LogsWhileFormatted {};

}  // namespace
}  // namespace engine

template <>
struct fmt::formatter<engine::LogsWhileFormatted> : fmt::formatter<std::string_view> {
  auto format(engine::LogsWhileFormatted, fmt::format_context& context) const {
    engine::Log::Info("inner {}", std::string(100, 'i'));
    return fmt::formatter<std::string_view>::format("value", context);
  }
};

namespace engine {
namespace {

TEST(Log, ALineWrittenWhileAnotherIsFormattedLeavesBothWhole) {
  LogCapture capture;
  Log::Info("outer {} {}", std::string(100, 'o'), LogsWhileFormatted{});
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "inner " + std::string(100, 'i'));
  EXPECT_EQ(lines[1].text, "outer " + std::string(100, 'o') + " value");
}

// A long run keeps only the latest lines; what Take has not returned yet stays in order.
TEST(Log, CaptureKeepsTheLatestLinesAndTakeStaysInStep) {
  LogCapture capture;
  Log::Info("first");
  ASSERT_EQ(capture.Take().size(), 1u);
  for (size_t i = 0; i < LogCapture::kMaxLines + 5; ++i) Log::Info("line {}", i);
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), LogCapture::kMaxLines);
  EXPECT_EQ(lines.front().text, "line 5");
  const auto fresh = capture.Take();
  ASSERT_EQ(fresh.size(), LogCapture::kMaxLines);
  EXPECT_EQ(fresh.front().text, "line 5");
  EXPECT_EQ(fresh.back().text, "line " + std::to_string(LogCapture::kMaxLines + 4));
  Log::Info("after");
  const auto after = capture.Take();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].text, "after");
}

TEST(Log, SecretsAreMaskedInEveryOccurrence) {
  LogCapture capture;
  Log::AddSecret("s3cr3t-key");
  Log::Info("key=s3cr3t-key again s3cr3t-key");
  Log::ClearSecrets();
  EXPECT_EQ(capture.Lines().at(0).text, "key=*** again ***");
}

// The log and its folder are the player's own; rotation keeps it so.
TEST(Log, TheFileAndItsFolderArePrivateAndStaySoWhenRotated) {
  TempFolder temp;
  const std::filesystem::path folder = temp / "logs";
  Log::SetConsole(false);
  Log::OpenFile(folder);
  const std::string filler(200, 'x');
  for (size_t i = 0; i < 2 * LogFileSink::kMaxBytes / filler.size(); ++i) Log::Info("[TEST] {}", filler);
  Log::CloseFile();
  const auto mode = [](const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
  };
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(mode(folder / "arenhold.log"), 0600u);
  ASSERT_TRUE(std::filesystem::exists(folder / "arenhold.log.1"));
  EXPECT_EQ(mode(folder / "arenhold.log.1"), 0600u);
  EXPECT_LE(std::filesystem::file_size(folder / "arenhold.log.1"), LogFileSink::kMaxBytes);
}

// A disk that takes no more bytes: every line fails, the game goes on, one line says so and closing
// gives the count. The file size limit stands in for a full disk.
TEST(Log, AFullDiskIsReportedOnceAndNeverThrown) {
  TempFolder temp;
  const std::filesystem::path folder = temp / "logs";
  LogCapture capture;
  Log::SetConsole(false);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const rlimit none{0, before.rlim_max};
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  Log::OpenFile(folder);
  for (int i = 0; i < 50; ++i) Log::Warning("[TEST] line {}", i);  // warnings also flush
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_GE(Log::FileFailures(), 50u);
  EXPECT_EQ(capture.Count("[LOG] Writing the log file"), 1u);
  EXPECT_TRUE(capture.Contains("File too large"));
  EXPECT_NO_THROW(Log::CloseFile());
  EXPECT_EQ(capture.Count("log lines could not be written to"), 1u);
  EXPECT_EQ(Log::FileFailures(), 0u);
}

// A link planted in place of the log would have the game append to (and re-permission) whatever it
// points at; it is refused in one line and the file it points at is untouched.
TEST(Log, ALinkInPlaceOfTheLogFileIsNotFollowed) {
  namespace fs = std::filesystem;
  TempFolder temp;
  const fs::path folder = temp / "logs";
  fs::create_directories(folder);
  std::ofstream(temp / "elsewhere") << "someone's file\n";
  const fs::perms shared =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(temp / "elsewhere", shared);
  fs::create_symlink(temp / "elsewhere", folder / "arenhold.log");
  LogCapture capture;
  Log::SetConsole(false);
  Log::OpenFile(folder);
  for (int i = 0; i < 5; ++i) Log::Warning("[TEST] line {}", i);
  EXPECT_EQ(capture.Count("[LOG] Writing the log file"), 1u);
  EXPECT_TRUE(capture.Contains("symbolic link"));
  Log::CloseFile();
  std::ifstream in(temp / "elsewhere");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "someone's file\n");
  EXPECT_EQ(fs::status(temp / "elsewhere").permissions() & fs::perms::all, shared);
}

}  // namespace
}  // namespace engine
