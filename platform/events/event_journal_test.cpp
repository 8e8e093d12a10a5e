/*
 * Drives the event journal through Append, Flush and Lines, and checks what ends up on disk or in
 * memory. Tests of files and rotation give the journal a folder of their own, while the format
 * tests leave the folder out and read the lines straight from memory. The expected text comes from
 * the JSON library or from fixed strings, so a change to the hand-written formatting shows up as a
 * differing line.
 */
#include "platform/events/event_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

struct EventJournalTest : ::testing::Test {
  // Named after the running test, so tests of this fixture that run in parallel do not share
  // files.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("arenhold-journal-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // A run that was killed leaves its folder behind, and old lines would upset the counts and the
  // check that no file exists before Flush.
  void SetUp() override { std::filesystem::remove_all(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Reads the disk alone, unlike Lines(), which adds the lines not yet written; a missing file
  // gives an empty list.
  std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(EventJournalTest, LinesReachThePrivateFileAtTheFramesEnd) {
  // A fixed clock makes the time stamp predictable, down to the milliseconds.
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
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(EventJournalTest, ABigFileRotatesAndTheOldestGoes) {
  EventJournal journal(folder, {}, /*maxBytes=*/200, /*keptFiles=*/2);
  // Without a clock a line takes 48 bytes with its newline, 49 from event10 on, so four fit into
  // 200 bytes and twelve events need three files. Flushing after each event matters: all twelve in
  // one write would be 578 bytes.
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
  EXPECT_EQ(journal.Lines(), newest) << "with a folder, the lines are the current file's";
}

// Hours of play send thousands of events: without a folder memory keeps only the latest lines; with
// one, nothing stays in memory once written and the file keeps them all.
TEST_F(EventJournalTest, MemoryKeepsOnlyTheLatestLines) {
  EventJournal memory;
  EventJournal journal(folder);
  // Ten more than memory keeps, so event0 to event9 drop out and event10 is the oldest left. All
  // of them together stay far below the journal's bound on unwritten bytes and its default file
  // size, so the folder's journal loses and rotates nothing.
  const size_t sent = EventJournal::kKeptLines + 10;
  for (size_t i = 0; i < sent; ++i) {
    const ServiceEvent event{"s", "design", "event" + std::to_string(i), std::nullopt, {}};
    memory.Append(event);
    journal.Append(event);
  }
  const auto kept = memory.Lines();
  ASSERT_EQ(kept.size(), EventJournal::kKeptLines);
  // The quotes belong to the search, otherwise event100 would match as well.
  EXPECT_NE(kept.front().find("\"event10\""), std::string::npos);
  EXPECT_EQ(journal.Lines().size(), sent) << "lines not written yet are read too";
  journal.Flush();
  EXPECT_EQ(FileLines(folder / "events.jsonl").size(), sent);
  // The same count as before the flush: written lines have left the pending buffer, so none is
  // read twice.
  EXPECT_EQ(journal.Lines().size(), sent);
}

// A line is written by hand into a reused buffer; it must read exactly as the JSON library's own dump
// of the same event, escapes, number forms and broken bytes included.
TEST_F(EventJournalTest, LinesReadAsTheJsonLibraryWritesThem) {
  using Json = nlohmann::ordered_json;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<ServiceEvent> events = {
      {"game_events", "design", "Plain", std::nullopt, {}},
      {"app_events", "event", "quote\" back\\slash /slash", 1.0, {}},
      {"s", "k", std::string("ctl\x01\x1f\b\f\n\r\t\x7f") + "\xc3\xa9 \xe2\x82\xac", 0.1, {}},
      {"s", "k", "broken \xff\xc3 bytes \xed\xa0\x80 end", -0.0, {{"\xe2\x82", std::string("\x80x")}}},
      {"s",
       "k",
       "numbers",
       1e15,
       {{"a", 1e16},
        {"b", 1.5e-7},
        {"c", 123456.789},
        {"d", -2.5e300},
        {"e", nan},
        {"f", inf},
        {"g", 5e-324},
        {"h", 0.0001}}},
      {"s", "k", "nan value", nan, {{"i", 9223372036854775807LL}, {"j", -1LL}, {"t", true}, {"u", false}}},
      {"s", "k", "twice", std::nullopt, {{"x", 1LL}, {"y", std::string("first")}, {"x", 2LL}, {"z", 3LL}}},
      {"s", "k", "", std::nullopt, {{"", std::string()}}},
  };
  EventJournal journal;
  // No event has "stamped" as its own service, so the comparison also shows that the argument is
  // written and not event.service.
  for (const ServiceEvent& event : events) journal.Append(event, "stamped");
  const auto lines = journal.Lines();
  ASSERT_EQ(lines.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const ServiceEvent& event = events[i];
    // The ordered JSON type keeps insertion order, so the keys must be added in the order
    // WriteLine uses.
    Json line = Json::object();
    line["service"] = "stamped";
    line["kind"] = event.kind;
    line["name"] = event.name;
    if (event.value) line["value"] = std::isfinite(*event.value) ? Json(*event.value) : Json(nullptr);
    if (!event.fields.empty()) {
      Json fields = Json::object();
      for (const auto& [name, value] : event.fields) {
        // Assigning to a name already there keeps its place and replaces its value: x, y, x, z
        // ends as x = 2, y = "first", z = 3, the result WriteLine has to match.
        fields[name] = std::visit(
            [](const auto& v) -> Json {
              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) {
                return std::isfinite(v) ? Json(v) : Json(nullptr);
              } else {
                return Json(v);
              }
            },
            value);
      }
      line["fields"] = std::move(fields);
    }
    // The replace handler puts U+FFFD where UTF-8 is broken; the default one would throw.
    EXPECT_EQ(lines[i], line.dump(-1, ' ', false, Json::error_handler_t::replace)) << event.name;
  }
}

// Every number the services are told reads back as exactly the double that was sent, in the shortest
// digits that do: single-precision values widened to double (the design events' values), sums far
// beyond any integer, the smallest and largest doubles, and both sides of the plain/scientific border.
TEST_F(EventJournalTest, NumbersReadBackAsTheSameDouble) {
  // The borders lie between 999999999999999.0 (plain) and 1e15 (scientific), and between 0.0001234
  // (plain) and 0.00001 (scientific). The literal ending in 133e15 is expected as 132e+15 because
  // both spellings name the same double, 1238149735313913.25.
  const struct {
    double value;
    const char* text;  // the expected form, or null to check only that it reads back
  } cases[] = {
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {static_cast<double>(1.1f), nullptr},
      {static_cast<double>(3.3f), nullptr},
      {1.2381497353139133e15, "1.2381497353139132e+15"},
      {999999999999999.0, "999999999999999.0"},
      {1e15, "1e+15"},
      {0.00001, "1e-05"},
      {0.0001234, "0.0001234"},
      {-7.25e-300, "-7.25e-300"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::nextafter(1.0, 2.0), "1.0000000000000002"},
  };
  EventJournal journal;
  for (const auto& c : cases) journal.Append({"s", "k", "n", c.value, {}}, "s");
  const auto lines = journal.Lines();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Skips the 8 characters of the key. The value is last in the line, since these events have no
    // fields, so all but the closing brace after it is the number.
    const size_t start = line.find("\"value\":") + 8;
    const std::string text(line.substr(start, line.size() - 1 - start));
    if (cases[i].text != nullptr) {
      EXPECT_EQ(text, cases[i].text) << i;
    }
    // Exact equality is meant here: a single lost digit may read back as a neighbouring double.
    // The C library and the JSON parser both have to agree.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), cases[i].value) << text;
    EXPECT_EQ(nlohmann::json::parse(line)["value"].get<double>(), cases[i].value) << text;
  }
}

}  // namespace
}  // namespace platform
