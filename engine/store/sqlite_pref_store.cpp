#include "engine/store/sqlite_pref_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>

#include "engine/log/log.h"
#include "engine/store/pref_row.h"
#include "engine/store/store_writer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Opening may meet a checkpoint or a log recovery of another connection; wait a little for it.
constexpr int kOpenBusyTimeoutMs = 2000;
// Continuous values are committed at most this often, in seconds of game time.
constexpr double kContinuousInterval = 1.0;
// Game times are sums of frame steps: a second of them may fall a hair short of 1.0.
constexpr double kTimeTolerance = 1e-9;
// A save that cannot be written is tried again this often, in seconds of game time, and at every save.
constexpr double kReadOnlyRetryInterval = 5.0;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " type INTEGER NOT NULL,"  // PrefType: 0 int, 1 float, 2 text
    " value"                   // int; float as its 32-bit pattern; text as TEXT or BLOB
    ") WITHOUT ROWID";

std::string TimestampNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  const size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &parts);
  return {text, length};
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// Nothing stored in a file is trusted to run code: functions with side effects are refused inside
// triggers and views, and the connection cannot be used to damage the file's own structure.
void Distrust(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Why the file's schema is not the store's: empty when it holds only the prefs table (with its own
// index) or nothing at all (a file just created).
std::string ForeignSchema(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return {};  // the reads that follow name the damage in SQLite's words
  }
  std::string problem;
  bool hasTable = false;
  while (problem.empty() && sqlite3_step(raw) == SQLITE_ROW) {
    const std::string_view type = ColumnBytes(raw, 0);
    const std::string_view name = ColumnBytes(raw, 1);
    if (type == "table" && name == "prefs") {
      hasTable = true;
    } else if (!(type == "index" && name.starts_with("sqlite_autoindex_prefs"))) {
      problem = fmt::format("it holds a {} \"{}\", which no save of this game has", type, name);
    }
  }
  sqlite3_finalize(raw);
  if (!problem.empty() && !hasTable) problem = "it is another program's database (no prefs table)";
  return problem;
}

bool PrefsIsATable(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", -1, &raw, nullptr);
  const bool table = raw != nullptr && sqlite3_step(raw) == SQLITE_ROW && ColumnBytes(raw, 0) == "table";
  sqlite3_finalize(raw);
  return table;
}

}  // namespace

void SqlitePrefStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::filesystem::path& file) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(file));
  store->Start();
  return store;
}

SqlitePrefStore::SqlitePrefStore(std::filesystem::path file) : file_(std::move(file)) {
  dirty_.reserve(64);  // more than a frame ever writes
}

SqlitePrefStore::~SqlitePrefStore() {
  Save();
  // The writer lets go of the connection first; closing it, the last one, copies the log back and
  // removes it.
  writer_.reset();
  Close();
}

void SqlitePrefStore::Start() {
  const Attempt first = TryOpen();
  if (first.outcome == Outcome::Ready) return;
  if (first.outcome == Outcome::ReadOnly) {
    std::string error;
    if (LoadReadOnly(error)) {
      readOnly_ = first.reason;
      Log::Error(
          "[PREFS] The preferences file {} cannot be written ({}); this session plays the saved progress "
          "but cannot save it until the file can be written again",
          file_.string(), first.reason);
      return;
    }
    Log::Error(
        "[PREFS] The preferences file {} cannot be written ({}) nor read ({}); this session keeps "
        "preferences in memory only",
        file_.string(), first.reason, error);
    return;
  }
  if (first.outcome == Outcome::Unavailable) {
    Log::Error(
        "[PREFS] Cannot use the preferences file {} ({}); this session keeps preferences in memory only",
        file_.string(), first.reason);
    return;
  }
  fs::path movedTo;
  std::string error;
  if (!MoveAside(movedTo, error)) {
    Log::Error(
        "[PREFS] The preferences file {} is unreadable ({}) and cannot be moved aside ({}); this "
        "session keeps preferences in memory only",
        file_.string(), first.reason, error);
    return;
  }
  Map salvaged = Salvage(movedTo);
  const Attempt fresh = TryOpen();
  if (fresh.outcome == Outcome::Ready) {
    const size_t carried = CarryOver(std::move(salvaged));
    if (carried == 0) {
      Log::Error(
          "[PREFS] The preferences file {} was unreadable ({}); moved it to {} and started fresh "
          "preferences",
          file_.string(), first.reason, movedTo.string());
    } else {
      Log::Error(
          "[PREFS] The preferences file {} was unreadable ({}); moved it to {} and carried the {} values "
          "that could still be read into fresh preferences",
          file_.string(), first.reason, movedTo.string(), carried);
    }
    return;
  }
  // Not even a fresh file: the salvaged values still serve this session from memory.
  for (auto& [key, slot] : salvaged) values_.insert_or_assign(key, std::move(slot));
  Log::Error(
      "[PREFS] The preferences file {} was unreadable ({}); moved it to {}, but a fresh file cannot be used "
      "either ({}); this session keeps preferences in memory only",
      file_.string(), first.reason, movedTo.string(), fresh.reason);
}

SqlitePrefStore::Attempt SqlitePrefStore::TryOpen() {
  std::error_code ec;
  const fs::path folder = file_.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return {Outcome::Unavailable, "cannot create its folder: " + ec.message()};
  }
  // A file cut to nothing (a crash of the file system, a copy that failed) would open as a new, empty
  // store and lose the save without a word; it is damage like any other. Its log may still hold
  // everything, in which case SQLite reads it.
  if (fs::exists(file_, ec) && fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0 && !ec) {
    const fs::path wal = WithSuffix(file_, "-wal");
    std::error_code walError;
    if (!fs::exists(wal, walError) || fs::file_size(wal, walError) == 0)
      return {Outcome::Unusable, "the file is empty"};
  }
  // Created here rather than by SQLite, which would make it readable by everyone; its log and index
  // files take the mode of the main file.
  // The final link is not followed: a link planted in place of the save would make the game write
  // wherever it points.
  const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    const int code = errno;
    // A save that can be read but not written is still the player's progress: it is played, not
    // replaced by a fresh game.
    if ((code == EACCES || code == EPERM || code == EROFS) && fs::is_regular_file(file_, ec))
      return {Outcome::ReadOnly, std::strerror(code)};
    if (code == ELOOP) return {Outcome::Unavailable, "it is a symbolic link"};
    return {Outcome::Unavailable, std::strerror(code)};
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    return {Outcome::Unavailable, "it is not a regular file of this user"};
  }
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  ::close(fd);
  // The log and its index take the main file's mode when made: left over from a session on a
  // read-only file, they would keep the save read-only after the file itself was made writable.
  for (const char* companion : {"-wal", "-shm"}) {
    const int other = ::open(WithSuffix(file_, companion).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (other < 0) continue;
    if (::fstat(other, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
      ::fchmod(other, S_IRUSR | S_IWUSR);
    ::close(other);
  }

  // Any failure from here on names the file's state in SQLite's words; damage and a foreign layout
  // make the file unusable, anything else (locks, full disk, I/O) leaves it where it is.
  const auto fail = [this](int code) {
    const int primary = code & 0xFF;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
                         primary == SQLITE_ERROR || primary == SQLITE_MISMATCH || primary == SQLITE_SCHEMA;
    Attempt attempt{damaged ? Outcome::Unusable : Outcome::Unavailable,
                    db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
    Close();
    return attempt;
  };

  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  Distrust(db_);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    Close();
    return {Outcome::ReadOnly, "the file is read-only"};
  }
  sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
  // Checked before anything writes to the file, so a file that is moved aside keeps its bytes.
  {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement check(raw);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(rc);
    const std::string_view verdict = ColumnBytes(check.get(), 0);
    if (verdict != "ok") {
      Attempt attempt{Outcome::Unusable, "integrity check: " + std::string(verdict)};
      check.reset();
      Close();
      return attempt;
    }
  }
  // A file that holds anything but the one table is not a save of this game: another program's
  // database would be adopted (and written into) silently, and a trigger or a view planted in a save
  // would run inside the game's connection. Such a file is moved aside like a damaged one.
  if (std::string foreign = ForeignSchema(db_); !foreign.empty()) {
    Close();
    return {Outcome::Unusable, std::move(foreign)};
  }
  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  // Preparing them also proves that an existing table has the layout this code writes.
  const auto prepare = [this](const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code;
  };
  const std::pair<const char*, Statement*> statements[] = {
      {"BEGIN IMMEDIATE", &begin_},
      {"COMMIT", &commit_},
      {"ROLLBACK", &rollback_},
      {"INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &upsert_},
      {"DELETE FROM prefs WHERE key = ?1", &erase_},
      {"DELETE FROM prefs", &eraseAll_},
  };
  for (const auto& [sql, statement] : statements) {
    rc = prepare(sql, *statement);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // WAL: a commit appends to the log and, with NORMAL, does not sync it; a crash of the game keeps every
  // commit, a power cut may lose the last few, neither leaves a half-written frame.
  // A log that grew during a burst of writes is cut back to this size once it has been copied.
  for (const char* setup :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA journal_size_limit=4194304"}) {
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  Attempt loaded = Load();
  if (loaded.outcome != Outcome::Ready) return loaded;

  // From here on only the writer's thread uses the connection, until Close.
  writer_ = StoreWriter::Start(db_, rc);
  if (!writer_) return fail(rc);
  return {Outcome::Ready, {}};
}

SqlitePrefStore::Attempt SqlitePrefStore::Load() {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
  Statement select(raw);
  size_t skipped = 0;
  if (rc == SQLITE_OK) {
    std::string_view key;
    PrefValue value;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      if (!ReadPrefRow(select.get(), key, value)) {
        ++skipped;
        continue;
      }
      values_.insert_or_assign(std::string(key), Slot{std::move(value)});
    }
  }
  if (rc != SQLITE_DONE) {
    const int primary = rc & 0xFF;
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
    Attempt attempt{damaged ? Outcome::Unusable : Outcome::Unavailable, sqlite3_errmsg(db_)};
    select.reset();
    values_.clear();
    Close();
    return attempt;
  }
  if (skipped > 0) {
    Log::Warning("[PREFS] Ignored {} saved values of an unknown form in {}; they read as their defaults",
                 skipped, file_.string());
  }
  return {Outcome::Ready, {}};
}

bool SqlitePrefStore::LoadReadOnly(std::string& error) {
  sqlite3* db = nullptr;
  // By URI and read-only: nothing of the file changes, and a log beside it is still read.
  const std::string uri = "file:" + file_.string() + "?mode=ro";
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc == SQLITE_OK) {
    Distrust(db);
    if (std::string foreign = ForeignSchema(db); !foreign.empty()) {
      error = std::move(foreign);
      sqlite3_close_v2(db);
      return false;
    }
  }
  sqlite3_stmt* raw = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
  Statement select(raw);
  std::string_view key;
  PrefValue value;
  while (rc == SQLITE_OK && (rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    if (ReadPrefRow(select.get(), key, value))
      values_.insert_or_assign(std::string(key), Slot{std::move(value)});
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    values_.clear();
  }
  select.reset();
  sqlite3_close_v2(db);
  return rc == SQLITE_DONE;
}

void SqlitePrefStore::RetryWritable() {
  // What this session played is in memory and is all that counts: once the file can be written, it
  // replaces the file's contents in one commit.
  Map played = std::move(values_);
  values_.clear();
  const Attempt attempt = TryOpen();
  values_ = std::move(played);
  if (attempt.outcome != Outcome::Ready) {
    if (db_) Close();
    return;
  }
  readOnly_.reset();
  outgoing_.Clear();
  outgoing_.wipe = true;
  for (auto& entry : values_) {
    entry.second.dirty = false;
    MarkDirty(entry);
  }
  HandOver(true);
  writer_->Wait();
  TakeWriterResult("Saving preferences to");
  Log::Info("[PREFS] The preferences file {} can be written again; this session's progress is saved",
            file_.string());
}

bool SqlitePrefStore::MoveAside(std::filesystem::path& movedTo, std::string& error) const {
  std::error_code ec;
  const fs::path base = WithSuffix(file_, ".corrupt-" + TimestampNow());
  movedTo = base;
  for (int n = 2; fs::exists(movedTo, ec) || fs::exists(WithSuffix(movedTo, "-wal"), ec); ++n) {
    if (n > 100) {
      error = "no free name next to it";
      return false;
    }
    movedTo = WithSuffix(base, "-" + std::to_string(n));
  }
  fs::rename(file_, movedTo, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // The log and its index belong to the damaged file: a fresh file must never replay them, and they
  // are kept beside it for whoever looks into the damage.
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = WithSuffix(file_, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(movedTo, companion), ec);
    if (ec) {
      error = from.filename().string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

SqlitePrefStore::Map SqlitePrefStore::Salvage(const std::filesystem::path& damaged) {
  Map salvaged;
  sqlite3* db = nullptr;
  // Read-only and by URI, so that nothing (no log replay written back, no checkpoint) changes the
  // bytes kept aside for whoever looks into the damage.
  const std::string uri = "file:" + damaged.string() + "?mode=ro";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return salvaged;
  }
  Distrust(db);
  // A view named like the table would run whatever a crafted file put into it.
  if (!PrefsIsATable(db)) {
    sqlite3_close_v2(db);
    return salvaged;
  }
  // A WITHOUT ROWID table is ordered by key: walking it both ways reaches the rows on either side of
  // a damaged page.
  for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY key",
                          "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      break;
    }
    Statement select(raw);
    std::string_view key;
    PrefValue value;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
      if (ReadPrefRow(select.get(), key, value))
        salvaged.try_emplace(std::string(key), Slot{std::move(value)});
    }
  }
  sqlite3_close_v2(db);
  return salvaged;
}

size_t SqlitePrefStore::CarryOver(Map salvaged) {
  if (salvaged.empty()) return 0;
  for (auto& [key, slot] : salvaged) {
    auto [it, inserted] = values_.insert_or_assign(key, std::move(slot));
    it->second.dirty = false;
    MarkDirty(*it);
  }
  const size_t carried = salvaged.size();
  Save();  // the carried keys reach the fresh file before play starts
  return carried;
}

void SqlitePrefStore::Close() {
  for (Statement* statement : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_})
    statement->reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

const SqlitePrefStore::Slot* SqlitePrefStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() || !it->second.present ? nullptr : &it->second;
}

SqlitePrefStore::Slot& SqlitePrefStore::Write(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Slot{}).first;
    it->second.continuous = continuousKeys_.find(key) != continuousKeys_.end();
  }
  it->second.present = true;
  MarkDirty(*it);
  return it->second;
}

void SqlitePrefStore::MarkDirty(Map::value_type& entry) {
  // Without a file there is nothing to commit, so nothing is queued either.
  if (!db_ || entry.second.dirty) return;
  entry.second.dirty = true;
  dirty_.push_back(&entry);
}

int SqlitePrefStore::GetInt(std::string_view key, int defaultValue) const {
  const Slot* slot = Find(key);
  const int* i = slot ? std::get_if<int>(&slot->value) : nullptr;
  return i ? *i : defaultValue;
}

float SqlitePrefStore::GetFloat(std::string_view key, float defaultValue) const {
  const Slot* slot = Find(key);
  const float* f = slot ? std::get_if<float>(&slot->value) : nullptr;
  return f ? *f : defaultValue;
}

std::string SqlitePrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Slot* slot = Find(key);
  const std::string* s = slot ? std::get_if<std::string>(&slot->value) : nullptr;
  return s ? *s : std::string(defaultValue);
}

std::optional<std::string_view> SqlitePrefStore::PeekString(std::string_view key) const {
  const Slot* slot = Find(key);
  const std::string* s = slot ? std::get_if<std::string>(&slot->value) : nullptr;
  return s ? std::optional<std::string_view>(*s) : std::nullopt;
}

void SqlitePrefStore::SetInt(std::string_view key, int value) {
  Write(key).value = value;
}

void SqlitePrefStore::SetFloat(std::string_view key, float value) {
  Write(key).value = value;
}

void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
  Slot& slot = Write(key);
  // Reuse the old text's buffer: a text rewritten every frame then costs no allocation.
  if (std::string* s = std::get_if<std::string>(&slot.value)) {
    s->assign(value);
  } else {
    slot.value = std::string(value);
  }
}

bool SqlitePrefStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

std::optional<PrefType> SqlitePrefStore::TypeOf(std::string_view key) const {
  const Slot* slot = Find(key);
  if (!slot) return std::nullopt;
  return TypeOfValue(slot->value);
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->second.present) return;
  if (!db_) {
    values_.erase(it);
    return;
  }
  it->second.present = false;
  MarkDirty(*it);
}

void SqlitePrefStore::DeleteAll() {
  dirty_.clear();
  values_.clear();
  if (!db_) return;
  outgoing_.Clear();
  outgoing_.wipe = true;
  writer_->HandOver(outgoing_);
  writer_->Wait();
  TakeWriterResult("Clearing the preferences in");
}

void SqlitePrefStore::SetDurability(std::string_view key, PrefDurability durability) {
  const bool continuous = durability == PrefDurability::Continuous;
  if (continuous) {
    if (continuousKeys_.find(key) == continuousKeys_.end()) continuousKeys_.emplace(key);
  } else if (const auto it = continuousKeys_.find(key); it != continuousKeys_.end()) {
    continuousKeys_.erase(it);
  }
  if (const auto it = values_.find(key); it != values_.end()) it->second.continuous = continuous;
}

void SqlitePrefStore::CommitFrame(double gameTime) {
  gameTime_ = gameTime;
  if (readOnly_ && gameTime - readOnlyRetried_ >= kReadOnlyRetryInterval) {
    readOnlyRetried_ = gameTime;
    RetryWritable();
  }
  // Most frames write nothing and have nothing to report.
  if (!db_ || (dirty_.empty() && reportedFailures_.empty() && !writer_->HasFailed())) return;
  TakeWriterResult("Saving preferences to");
  bool frameWrites = false;
  bool continuousWrites = false;
  for (const Map::value_type* entry : dirty_)
    (Deferrable(entry->second) ? continuousWrites : frameWrites) = true;
  // Continuous values ride along with any frame that commits anyway, so that what reaches the file is
  // the whole state of one frame (a level with its EXP, a victory with its hit points); on their own
  // they commit once a second.
  const bool continuousDue =
      continuousWrites &&
      (frameWrites || gameTime - continuousCommitted_ + kTimeTolerance >= kContinuousInterval);
  // A failed commit is retried every frame, as long as it keeps failing.
  if (!frameWrites && !continuousDue && !writer_->HasFailed()) return;
  HandOver(continuousDue);
  if (continuousDue) continuousCommitted_ = gameTime;
}

void SqlitePrefStore::Save() {
  if (readOnly_) RetryWritable();
  if (!db_) return;
  if (!dirty_.empty() || writer_->HasFailed()) HandOver(true);
  continuousCommitted_ = gameTime_;
  writer_->Wait();
  TakeWriterResult("Saving preferences to");
}

void SqlitePrefStore::WaitForWriter() {
  if (writer_) writer_->Wait();
}

void SqlitePrefStore::HandOver(bool withContinuous) {
  // Continuous values left out of this frame stay queued, in their order.
  size_t kept = 0;
  for (Map::value_type* entry : dirty_) {
    Slot& slot = entry->second;
    if (!withContinuous && Deferrable(slot)) {
      dirty_[kept++] = entry;
      continue;
    }
    const std::string* text = slot.present ? std::get_if<std::string>(&slot.value) : nullptr;
    StoreWriter::Change& change = outgoing_.Add(text != nullptr ? text->size() : 0);
    change.key.assign(entry->first);
    change.erase = !slot.present;
    if (slot.present) change.Set(slot.value);
    slot.dirty = false;
    // A tombstone has done its work once its deletion is handed over.
    if (!slot.present) values_.erase(values_.find(std::string_view(entry->first)));
  }
  dirty_.resize(kept);
  writer_->HandOver(outgoing_);
}

void SqlitePrefStore::TakeWriterResult(std::string_view during) {
  const int failure = writer_->LastFailure();
  if (failure != 0) {
    ReportFailure(failure, during);
  } else if (!reportedFailures_.empty()) {
    reportedFailures_.clear();
    Log::Info("[PREFS] Saving preferences to {} works again", file_.string());
  }
}

std::vector<PrefEntry> SqlitePrefStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, slot] : values_) {
    if (slot.present) entries.push_back(MakeEntry(key, slot.value));
  }
  std::sort(entries.begin(), entries.end(),
            [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return entries;
}

std::string SqlitePrefStore::SaveProblem() const {
  if (readOnly_) return fmt::format("the save file cannot be written: {}", *readOnly_);
  if (!db_) return "the save file cannot be used; this session's progress lives in memory only";
  if (!reportedFailures_.empty()) return sqlite3_errstr(reportedFailures_.back());
  return {};
}

void SqlitePrefStore::ReportFailure(int code, std::string_view during) {
  // Once per kind of failure: a full disk fails every frame, and one line says it.
  if (std::find(reportedFailures_.begin(), reportedFailures_.end(), code) != reportedFailures_.end()) return;
  reportedFailures_.push_back(code);
  Log::Error("[PREFS] {} {} failed ({}); the next save tries again", during, file_.string(),
             sqlite3_errstr(code));
}

}  // namespace engine
