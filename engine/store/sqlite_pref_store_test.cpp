// The SQLite store's file: what reaches it and when, how it survives a crash, and what happens when it is
// damaged or cannot be written. The behaviour shared with the memory store is in pref_store_test.cpp.

#include "engine/store/sqlite_pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/testing/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A second connection to the file: another program looking at it, or the test doing what no game
// code would.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  // The first column of the first row as an integer; -1 when there is no row.
  int64_t Number(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
    const int64_t number = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return number;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path WithSuffix(fs::path file, std::string_view suffix) {
  return file += suffix;
}

// Ends the process the way a crash ends the game: no destructor runs, nothing is flushed.
[[noreturn]] void Crash() {
  raise(SIGKILL);
  _exit(1);
}

// Runs `body`, which ends in Crash(), in a child process. True when the child did die that way.
template <typename Body>
bool RunUntilCrash(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
  std::vector<fs::path> moved;
  for (const auto& item : fs::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      moved.push_back(item.path());
  }
  return moved;
}

TEST(SqlitePrefStore, CreatesMissingFoldersAndOwnerOnlyFiles) {
  TempFolder folder;
  const fs::path file = folder / "data" / "arenhold" / "prefs.sqlite3";
  auto store = SqlitePrefStore::Open(file);
  ASSERT_TRUE(store->IsPersistent());
  store->SetInt("gold", 1);
  store->Save();
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    ASSERT_TRUE(fs::exists(WithSuffix(file, suffix)));
    EXPECT_EQ(fs::status(WithSuffix(file, suffix)).permissions() & fs::perms::all, ownerOnly);
  }
  // A file left readable by others, by hand or by an old build, is closed off on the next start.
  store.reset();
  fs::permissions(file, ownerOnly | fs::perms::group_read | fs::perms::others_read);
  store = SqlitePrefStore::Open(file);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, ownerOnly);
}

TEST(SqlitePrefStore, SaveCommitsToTheFileAndQuitCommitsWhatIsPending) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  auto store = SqlitePrefStore::Open(file);
  store->SetInt("gold", 10);
  RawDb reader(file);
  EXPECT_EQ(reader.Number("SELECT count(*) FROM prefs"), 0) << "nothing reaches the file before Save";
  store->Save();
  EXPECT_EQ(reader.Number("SELECT value FROM prefs WHERE key = 'gold'"), 10);
  store->SetInt("gold", 11);
  store.reset();
  EXPECT_EQ(reader.Number("SELECT value FROM prefs WHERE key = 'gold'"), 11);
  EXPECT_EQ(SqlitePrefStore::Open(file)->GetInt("gold"), 11);
}

// Frames hand over their changes in reused slots whose text buffers move to wherever a long text lands;
// whatever the mix of long texts, short ones, numbers and deletions, the file ends as memory is.
TEST(SqlitePrefStore, LongAndShortValuesMixedOverManyFramesReachTheFileIntact) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  auto store = SqlitePrefStore::Open(file);
  auto text = [](int frame, int key) {
    return std::string(static_cast<size_t>((frame * 7 + key * 13) % 5000), 'a' + key);
  };
  for (int frame = 0; frame < 60; ++frame) {
    for (int key = 0; key < 6; ++key) {
      const std::string name = "k" + std::to_string(key);
      switch ((frame + key) % 4) {
        case 0:
          store->SetString(name, text(frame, key));
          break;
        case 1:
          store->SetInt(name, frame * 10 + key);
          break;
        case 2:
          store->DeleteKey(name);
          break;
        default:
          store->SetString(name, "short" + std::to_string(frame));
          break;
      }
    }
    store->CommitFrame(frame);
  }
  store->Save();
  auto memory = store->Entries();
  store.reset();
  auto reopened = SqlitePrefStore::Open(file)->Entries();
  EXPECT_EQ(memory.size(), 5u) << "one of the six keys ends deleted";
  EXPECT_EQ(reopened, memory);
}

// Hit points regenerate in every frame; gold changes when something happens. The first reach the file
// once a second of game time, with any frame that commits anyway and on a flush; the second at the end
// of their frame. Reads always see the latest of both.
TEST(SqlitePrefStore, ContinuousValuesReachTheFileOnceASecondOthersAtTheEndOfTheirFrame) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  auto store = SqlitePrefStore::Open(file);
  store->SetDurability("hp", PrefDurability::Continuous);
  RawDb reader(file);
  const auto onDisk = [&](const char* key) {
    return reader.Number(std::string("SELECT value FROM prefs WHERE key = '") + key + "'");
  };
  struct Frame {
    int number;  // of 1/60 s steps since the start
    int hp;
    int gold;  // 0: not written in this frame
    int hpOnDisk, goldOnDisk;
  };
  const Frame frames[] = {
      {0, 100, 0, 100, -1},  // the first continuous write after a quiet second goes at once
      {1, 99, 0, 100, -1},  {30, 98, 0, 100, -1}, {60, 97, 0, 97, -1},  // a second after the last one
      {61, 96, 5, 96, 5},  // along with a frame that commits anyway
      {62, 95, 0, 96, 5},
  };

  double time = 0;
  int steps = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.number);
    for (; steps < f.number; ++steps) time += 1.0 / 60;
    store->SetInt("hp", f.hp);
    if (f.gold != 0) store->SetInt("gold", f.gold);
    store->CommitFrame(time);
    store->WaitForWriter();
    EXPECT_EQ(store->GetInt("hp"), f.hp);
    EXPECT_EQ(onDisk("hp"), f.hpOnDisk);
    EXPECT_EQ(onDisk("gold"), f.goldOnDisk);
  }
  store->Save();  // focus loss, pause, scene change, quit
  EXPECT_EQ(onDisk("hp"), 95);
  // Declared back to a frame value, it goes with its frame again.
  store->SetDurability("hp", PrefDurability::Frame);
  store->SetInt("hp", 50);
  store->CommitFrame(time + 1.0 / 60);
  store->WaitForWriter();
  EXPECT_EQ(onDisk("hp"), 50);
}

TEST(SqlitePrefStore, CrashLosesOnlyTheWritesSinceTheLastSave) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  ASSERT_TRUE(RunUntilCrash([&] {
    auto store = SqlitePrefStore::Open(file);
    store->SetInt("gold", 1);
    store->SetString("name", "saved");
    store->Save();
    store->SetInt("gold", 2);
    store->SetInt("unsaved", 3);
    store->DeleteKey("name");
    Crash();
  }));
  auto store = SqlitePrefStore::Open(file);
  EXPECT_EQ(store->GetInt("gold"), 1);
  EXPECT_EQ(store->GetString("name"), "saved");
  EXPECT_FALSE(store->HasKey("unsaved"));
}

TEST(SqlitePrefStore, DeleteAllReachesTheFileAtOnceAndSurvivesACrash) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  ASSERT_TRUE(RunUntilCrash([&] {
    auto store = SqlitePrefStore::Open(file);
    store->SetInt("gold", 1);
    store->SetString("name", "x");
    store->Save();
    store->SetInt("pending", 2);
    store->DeleteAll();
    Crash();
  }));
  auto store = SqlitePrefStore::Open(file);
  EXPECT_TRUE(store->Entries().empty());

  store->SetInt("gold", 5);
  store->Save();
  RawDb reader(file);
  ASSERT_EQ(reader.Number("SELECT count(*) FROM prefs"), 1);
  store->DeleteAll();
  EXPECT_EQ(reader.Number("SELECT count(*) FROM prefs"), 0) << "a reset needs no Save";
  store->SetInt("after", 1);
  store.reset();
  store = SqlitePrefStore::Open(file);
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("after"), 1);
}

// Damage of each kind a save file meets: bytes that were never a database, a database of some other
// program, a database with a page overwritten.
struct Damage {
  const char* name;
  void (*make)(const fs::path& file);
  size_t salvageable = 0;  // values that can still be read row by row, at least
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

void MakeGarbage(const fs::path& file) {
  std::string bytes;
  std::mt19937 random(7);
  for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>(random()));
  WriteBytes(file, bytes);
}

void MakeForeignLayout(const fs::path& file) {
  RawDb db(file);
  db.Exec("CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00')");
}

// A save that is one of ours but for a trigger planted in it: it must never run in the game's
// connection (it would write wherever its author wished on every save).
void MakeSaveWithTrigger(const fs::path& file) {
  {
    auto store = SqlitePrefStore::Open(file);
    for (const char* key : {"gold", "gem", "name"}) store->SetString(key, std::string(200, 'v'));
  }
  RawDb db(file);
  ASSERT_EQ(
      db.Exec("CREATE TABLE planted (key TEXT);"
              "CREATE TRIGGER spy AFTER INSERT ON prefs BEGIN INSERT INTO planted VALUES (new.key); END"),
      SQLITE_OK);
}

void MakeOtherProgramsDatabase(const fs::path& file) {
  RawDb db(file);
  db.Exec("CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('a', '1')");
}

void MakeDamagedPage(const fs::path& file) {
  {
    auto store = SqlitePrefStore::Open(file);
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  std::string bytes = ReadBytes(file);
  const size_t page = 4096;
  ASSERT_GT(bytes.size(), 4 * page);
  std::fill(bytes.begin() + 2 * page, bytes.begin() + 3 * page, '\x5a');
  WriteBytes(file, bytes);
}

class SqlitePrefStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SqlitePrefStoreDamage, FileIsMovedAsideWithOneErrorLineAndAFreshStoreWorks) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  GetParam().make(file);
  ASSERT_FALSE(HasFatalFailure());
  const std::string damagedBytes = ReadBytes(file);

  LogCapture capture;
  auto store = SqlitePrefStore::Open(file);
  const std::vector<LogLine> lines = capture.Take();
  const std::vector<fs::path> moved = MovedAside(folder.Path());
  ASSERT_EQ(moved.size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find(moved[0].string()), std::string::npos) << lines[0].text;
  EXPECT_EQ(ReadBytes(moved[0]), damagedBytes) << "moved aside untouched";

  EXPECT_TRUE(store->IsPersistent());
  // What can still be read comes along, each value as it was written; the rest is gone.
  const std::vector<PrefEntry> carried = store->Entries();
  EXPECT_GE(carried.size(), GetParam().salvageable) << lines[0].text;
  for (const PrefEntry& entry : carried) EXPECT_EQ(entry.stringValue, std::string(200, 'v')) << entry.key;
  if (GetParam().salvageable > 0) {
    EXPECT_NE(lines[0].text.find("carried the " + std::to_string(carried.size()) + " values"),
              std::string::npos)
        << lines[0].text;
  }
  store.reset();
  store = SqlitePrefStore::Open(file);
  EXPECT_EQ(store->Entries().size(), carried.size()) << "carried values are on disk at once";
  store->SetInt("fresh", 1);
  store.reset();
  store = SqlitePrefStore::Open(file);
  EXPECT_EQ(store->GetInt("fresh"), 1);
  EXPECT_TRUE(capture.Take().empty()) << "the fresh file opens quietly";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SqlitePrefStoreDamage,
    ::testing::Values(Damage{"Garbage", MakeGarbage}, Damage{"ForeignLayout", MakeForeignLayout},
                      Damage{"Empty", [](const fs::path& file) { WriteBytes(file, ""); }},
                      Damage{"Trigger", MakeSaveWithTrigger, 3},
                      Damage{"OtherProgramsDatabase", MakeOtherProgramsDatabase},
                      // 400 rows of which one page (some 17) is destroyed
                      Damage{"DamagedPage", MakeDamagedPage, 300}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SqlitePrefStore, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  for (int i = 0; i < 2; ++i) {
    WriteBytes(file, "not a database, attempt " + std::to_string(i) + std::string(200, '!'));
    SqlitePrefStore::Open(file).reset();
  }
  // Two files moved aside, whatever the clock did between them; neither overwrote the other.
  const std::vector<fs::path> moved = MovedAside(folder.Path());
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_NE(ReadBytes(moved[0]), ReadBytes(moved[1]));
}

// Locations where no file can be written. The store keeps the session in memory and says so once.
TEST(SqlitePrefStore, UnusableLocationKeepsTheSessionInMemoryWithOneErrorLine) {
  TempFolder folder;
  WriteBytes(folder / "plain-file", "x");
  fs::create_directories(folder / "a-folder");
  std::vector<fs::path> locations = {folder / "plain-file" / "prefs.sqlite3", folder / "a-folder"};
  if (geteuid() != 0) {  // permissions do not stop root
    fs::create_directories(folder / "read-only");
    fs::permissions(folder / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    locations.push_back(folder / "read-only" / "prefs.sqlite3");
    WriteBytes(folder / "read-only-file", "");
    fs::permissions(folder / "read-only-file", fs::perms::owner_read);
    locations.push_back(folder / "read-only-file");
  }
  for (const fs::path& location : locations) {
    SCOPED_TRACE(location.string());
    LogCapture capture;
    auto store = SqlitePrefStore::Open(location);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_NE(store->SaveProblem(), "");
    const std::vector<LogLine> lines = capture.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(location.string()), std::string::npos) << lines[0].text;

    store->SetInt("gold", 3);
    store->Save();
    EXPECT_EQ(store->GetInt("gold"), 3);
    store->DeleteAll();
    store->SetString("name", "n");
    store.reset();
    EXPECT_TRUE(capture.Take().empty());
  }
  EXPECT_TRUE(MovedAside(folder.Path()).empty()) << "a location it cannot use is not damage";
  EXPECT_TRUE(fs::is_directory(folder / "a-folder"));
  std::error_code ec;  // absent when running as root
  fs::permissions(folder / "read-only", fs::perms::owner_all, ec);
}

// Runs `body` as a user whom file permissions bind: root passes every permission check, so under root
// the folder is handed to "nobody" and `body` runs in a child process as that user. True when `body`
// passed.
template <typename Body>
bool RunBoundByPermissions(const fs::path& folder, Body body) {
  if (geteuid() != 0) {
    body();
    return !::testing::Test::HasFailure();
  }
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    for (const auto& item : fs::recursive_directory_iterator(folder))
      lchown(item.path().c_str(), kNobody, kNobody);
    if (lchown(folder.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
      _exit(3);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Permission to write taken away (a backup tool, a mistaken chmod): the progress is still played, the
// player is told it is not saved, and it is saved as soon as the file can be written again.
TEST(SqlitePrefStore, SaveThatCannotBeWrittenIsPlayedAndSavedOnceItCanBe) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  SqlitePrefStore::Open(file)->SetInt("gold", 42);
  EXPECT_TRUE(RunBoundByPermissions(folder.Path(), [&] {
    fs::permissions(file, fs::perms::owner_read);
    LogCapture capture;
    auto store = SqlitePrefStore::Open(file);
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_EQ(store->GetInt("gold"), 42) << "the saved progress, not a new game";
    EXPECT_NE(store->SaveProblem().find("cannot be written"), std::string::npos) << store->SaveProblem();
    const std::vector<LogLine> lines = capture.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;

    store->SetInt("gold", 50);
    store->SetInt("gem", 3);
    store->CommitFrame(10);
    store->Save();
    EXPECT_TRUE(store->IsReadOnly());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    store->SetInt("gem", 4);
    store->CommitFrame(12);
    EXPECT_TRUE(store->IsReadOnly()) << "tried again only every few seconds";
    store->CommitFrame(16);
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_EQ(store->SaveProblem(), "");
    EXPECT_EQ(capture.Count("this session's progress is saved"), 1u);
    store->SetInt("gem", 5);
    store->CommitFrame(17);
    store->WaitForWriter();
    RawDb other(file);
    EXPECT_EQ(other.Number("SELECT value FROM prefs WHERE key = 'gold'"), 50)
        << "played before it could save";
    EXPECT_EQ(other.Number("SELECT value FROM prefs WHERE key = 'gem'"), 5);
  }));
}

TEST(SqlitePrefStore, FailedSaveKeepsValuesPendingAndALaterSaveCommitsThem) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  auto store = SqlitePrefStore::Open(file);
  store->SetInt("gold", 1);
  store->Save();

  RawDb other(file);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock, as a backup tool might
  LogCapture capture;
  store->SetInt("gold", 2);
  store->SetString("name", "new");
  store->Save();
  store->DeleteKey("name");
  store->SetString("name", "newer");
  store->Save();
  const std::vector<LogLine> lines = capture.Take();
  ASSERT_EQ(lines.size(), 1u) << "one line for a failure that repeats every frame";
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(store->GetInt("gold"), 2);
  EXPECT_EQ(store->SaveProblem(), "database is locked") << "what the window tells the player";
  ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);

  store->Save();
  EXPECT_EQ(store->SaveProblem(), "");
  EXPECT_EQ(other.Number("SELECT value FROM prefs WHERE key = 'gold'"), 2);
  EXPECT_EQ(other.Number("SELECT count(*) FROM prefs WHERE key = 'name' AND value = 'newer'"), 1);
  EXPECT_EQ(capture.Count("works again"), 1u);
}

TEST(SqlitePrefStore, RowsOfAnUnknownFormReadAsDefaultsWithOneWarning) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  SqlitePrefStore::Open(file)->SetInt("good", 1);
  {
    RawDb db(file);
    ASSERT_EQ(
        db.Exec("INSERT INTO prefs VALUES"
                " ('unknown type', 9, 1), ('int held as text', 0, 'x'), ('int too wide', 0, 1 << 40),"
                " ('negative float bits', 1, -1), ('float held as real', 1, 1.5), ('text held as int', 2, 5),"
                " ('null value', 0, NULL)"),
        SQLITE_OK);
  }
  LogCapture capture;
  auto store = SqlitePrefStore::Open(file);
  const std::vector<LogLine> lines = capture.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find(" 7 "), std::string::npos) << lines[0].text;
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("good"), 1);
  EXPECT_FALSE(store->HasKey("int held as text"));
  // Writing such a key replaces the row, so the file heals as the game plays.
  store->SetInt("int held as text", 4);
  store.reset();
  EXPECT_EQ(SqlitePrefStore::Open(file)->GetInt("int held as text"), 4);
}

// The writer's thread copies the log back and starts it over while the frames go on handing over as
// fast as they can, so the log stays inside its limit however fast the game plays.
TEST(SqlitePrefStore, LogIsCopiedBackAndStaysWithinItsLimitWhileTheGameRuns) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  auto store = SqlitePrefStore::Open(file);
  // Each frame writes a new page-sized value: some 3,000 pages of log without copying back.
  const std::string page(3000, 'p');
  uintmax_t largestLog = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    store->SetString("k" + std::to_string(frame), page);
    store->SetInt("gold", frame);
    store->CommitFrame(frame / 60.0);
    std::error_code ec;
    largestLog = std::max(largestLog, fs::file_size(WithSuffix(file, "-wal"), ec));
  }
  store->WaitForWriter();
  EXPECT_LE(largestLog, uintmax_t{4} << 20);
  EXPECT_GE(fs::file_size(file), uintmax_t{2000} * 3000) << "most of it is in the database file by now";
  store.reset();
  EXPECT_EQ(SqlitePrefStore::Open(file)->GetString("k2999"), page);
}

// A child plays frames as fast as it can: frame N writes "frame" = N and values derived from N, and a
// continuous value, commits it, then tells the parent N through a pipe. The parent kills it at a random
// moment, then opens the store as the next session would.
void PlayFramesUntilKilled(const fs::path& file, int reportTo) {
  auto store = SqlitePrefStore::Open(file);
  if (!store->IsPersistent()) _exit(3);
  store->SetDurability("regenerated", PrefDurability::Continuous);
  for (int frame = store->GetInt("frame") + 1;; ++frame) {
    store->SetInt("regenerated", frame);
    store->SetInt("frame", frame);
    store->SetInt("gold", frame * 7);
    store->SetFloat("speed", static_cast<float>(frame) * 0.5f);
    // Texts of changing length move rows between pages; odd frames add a key that even frames remove.
    store->SetString("name",
                     "frame " + std::to_string(frame) + std::string(static_cast<size_t>(frame % 900), '~'));
    if (frame % 2 != 0) {
      store->SetInt("odd", frame);
    } else {
      store->DeleteKey("odd");
    }
    store->CommitFrame(frame / 60.0);
    if (write(reportTo, &frame, sizeof frame) != sizeof frame) _exit(4);
  }
}

TEST(SqlitePrefStoreCrash, KilledAtRandomTheStoreHoldsOneWholeCommittedFrame) {
  TempFolder folder;
  const fs::path file = folder / "prefs.sqlite3";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int lastFrame = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      PlayFramesUntilKilled(file, pipeEnds[1]);
      _exit(0);
    }
    close(pipeEnds[1]);
    // The first report shows the child is playing; the kill then lands anywhere in its frames.
    int reported = 0;
    ASSERT_EQ(read(pipeEnds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);
    for (int frame = 0; read(pipeEnds[0], &frame, sizeof frame) == sizeof frame;) reported = frame;
    close(pipeEnds[0]);

    auto store = SqlitePrefStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    const int frame = store->GetInt("frame");
    // The last frame handed over may still have been on its way to the file; the one before never.
    EXPECT_GE(frame, reported - 1) << "a frame before the last one was lost";
    EXPECT_GE(frame, lastFrame);
    if (frame == 0) {  // killed while its very first frame was on its way: nothing at all, not half
      EXPECT_TRUE(store->Entries().empty());
      continue;
    }
    EXPECT_EQ(store->GetInt("gold"), frame * 7);
    EXPECT_EQ(store->GetFloat("speed"), static_cast<float>(frame) * 0.5f);
    EXPECT_EQ(store->GetString("name"),
              "frame " + std::to_string(frame) + std::string(static_cast<size_t>(frame % 900), '~'));
    EXPECT_EQ(store->HasKey("odd"), frame % 2 != 0);
    EXPECT_EQ(store->GetInt("odd", -1), frame % 2 != 0 ? frame : -1);
    // A continuous value is at most a second (60 frames) behind, and never ahead.
    EXPECT_LE(store->GetInt("regenerated"), frame);
    EXPECT_GE(store->GetInt("regenerated"), frame - 60);
    EXPECT_EQ(store->Entries().size(), frame % 2 != 0 ? 6u : 5u);
    lastFrame = frame;
  }
}

}  // namespace
}  // namespace engine
