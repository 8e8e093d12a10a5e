#include "platform/events/event_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

struct EventJournalTest : ::testing::Test {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("arenhold-journal-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override { std::filesystem::remove_all(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(EventJournalTest, LinesReachThePrivateFileAtTheFramesEnd) {
  EventJournal journal(folder,
                       [] { return engine::DateTime(2024, 3, 7, 14, 5, 9, engine::DateTimeKind::Utc); });
  journal.Append(
      {"game_events", "design", "HardwareInfo", 0.0, {{"Model", std::string("A-1")}, {"Count", 4LL}}});
  EXPECT_FALSE(std::filesystem::exists(journal.FilePath())) << "written once per frame, not per event";
  journal.Flush();
  const auto lines = FileLines(journal.FilePath());
  ASSERT_EQ(lines.size(), 1u);
  const auto json = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(json["time"], "2024-03-07T14:05:09.000Z");
  EXPECT_EQ(json["name"], "HardwareInfo");
  EXPECT_EQ(json["fields"]["Model"], "A-1");
  EXPECT_EQ(json["fields"]["Count"], 4);
  struct stat info {};
  ASSERT_EQ(::stat(journal.FilePath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(EventJournalTest, ABigFileRotatesAndTheOldestGoes) {
  EventJournal journal(folder, {}, /*maxBytes=*/200, /*keptFiles=*/2);
  for (int i = 0; i < 12; ++i) {
    journal.Append({"s", "design", "event" + std::to_string(i), std::nullopt, {}});
    journal.Flush();
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "events.1.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(folder / "events.2.jsonl"));
  EXPECT_FALSE(std::filesystem::exists(folder / "events.3.jsonl"));
  for (const char* name : {"events.jsonl", "events.1.jsonl", "events.2.jsonl"}) {
    EXPECT_LE(std::filesystem::file_size(folder / name), 200u) << name;
  }
  const auto newest = FileLines(folder / "events.jsonl");
  ASSERT_FALSE(newest.empty());
  EXPECT_NE(newest.back().find("event11"), std::string::npos);
  EXPECT_EQ(journal.Lines().size(), 12u);
}

// Hours of play send thousands of events: memory keeps only the latest lines, the file keeps them all.
TEST_F(EventJournalTest, MemoryKeepsOnlyTheLatestLines) {
  EventJournal journal(folder);
  const size_t sent = EventJournal::kKeptLines + 10;
  for (size_t i = 0; i < sent; ++i)
    journal.Append({"s", "design", "event" + std::to_string(i), std::nullopt, {}});
  journal.Flush();
  ASSERT_EQ(journal.Lines().size(), EventJournal::kKeptLines);
  EXPECT_NE(journal.Lines().front().find("\"event10\""), std::string::npos);
  EXPECT_EQ(FileLines(folder / "events.jsonl").size(), sent);
}

}  // namespace
}  // namespace platform
