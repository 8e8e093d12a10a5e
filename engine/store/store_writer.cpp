#include "engine/store/store_writer.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/text/utf8.h"

namespace engine {
namespace {

// Only this connection writes, so a busy file means another program holds its write lock (a backup
// tool): the commit fails at once and is retried with the next frame, rather than holding up the
// frames that wait for it.
constexpr int kBusyTimeoutMs = 0;
// The log is copied back, by this thread, once it holds this many pages (2 MB at 4 KB a page); the
// first write after a full copy starts it over, here too, so its size stays well inside the 4 MB it is
// cut back to.
constexpr int kCheckpointPages = 500;
// Changes a batch has room for from the start, and the room of their keys and texts (saved numbers are
// some 20 characters).
constexpr size_t kBatchWorkingSize = 32;
constexpr size_t kTextWorkingSize = 64;
// A few slots start with room for a long text (the daily missions are saved as a JSON text of a few
// kilobytes, at every victory), so that it never needs a new buffer either.
constexpr size_t kLongTextSlots = 4;
constexpr size_t kLongTextWorkingSize = 4096;

// True for valid UTF-8 without NUL: such bytes are stored as SQLite TEXT, readable with any tool.
// Everything else is stored as a BLOB so that it still reads back byte for byte.
bool IsPlainText(std::string_view bytes) {
  return bytes.find('\0') == std::string_view::npos && IsValidUtf8(bytes);
}

// Binds without copying: the bytes belong to the batch and outlive the statement's step.
int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
  // A null pointer would bind SQL NULL, so an empty text needs a real (empty) string.
  const char* data = bytes.empty() ? "" : bytes.data();
  const auto size = static_cast<int>(bytes.size());
  if (IsPlainText(bytes)) return sqlite3_bind_text(statement, index, data, size, SQLITE_STATIC);
  return sqlite3_bind_blob(statement, index, data, size, SQLITE_STATIC);
}

// SQLITE_OK when the statement ran to its end, else SQLite's code; the statement is reset either way.
int Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

}  // namespace

StoreWriter::Batch::Batch() : changes_(kBatchWorkingSize) {
  for (Change& change : changes_) {
    change.key.reserve(kTextWorkingSize);
    change.text.reserve(kTextWorkingSize);
  }
  for (size_t i = 0; i < kLongTextSlots; ++i)
    changes_[changes_.size() - 1 - i].text.reserve(kLongTextWorkingSize);
}

StoreWriter::Change& StoreWriter::Batch::Add(size_t textSize) {
  if (size_ == changes_.size()) changes_.emplace_back();
  Change& change = changes_[size_++];
  change.erase = false;
  if (change.text.capacity() < textSize) {
    // Any slot whose text buffer is idle may give it: unused ones, and those carrying a number or a
    // deletion this time.
    for (size_t i = 0; i < changes_.size(); ++i) {
      Change& other = changes_[i];
      const bool idle = i >= size_ || other.erase || other.type != PrefType::String;
      if (&other != &change && idle && other.text.capacity() >= textSize) {
        change.text.swap(other.text);
        break;
      }
    }
  }
  return change;
}

void StoreWriter::Change::Set(const PrefValue& value) {
  type = TypeOfValue(value);
  if (const int* i = std::get_if<int>(&value)) intValue = *i;
  if (const float* f = std::get_if<float>(&value)) floatValue = *f;
  if (const std::string* s = std::get_if<std::string>(&value)) text.assign(*s);
}

void StoreWriter::Batch::Clear() {
  size_ = 0;
  wipe = false;
}

void StoreWriter::Batch::Append(const Batch& other) {
  if (other.wipe) Clear();  // a reset drops whatever came before it
  wipe = wipe || other.wipe;
  for (size_t i = 0; i < other.size_; ++i) {
    const Change& from = other.changes_[i];
    Change& change = Add(from.text.size());
    change.key.assign(from.key);
    change.type = from.type;
    change.intValue = from.intValue;
    change.floatValue = from.floatValue;
    change.text.assign(from.text);
    change.erase = from.erase;
  }
}

std::unique_ptr<StoreWriter> StoreWriter::Start(sqlite3* db, int& error) {
  std::unique_ptr<StoreWriter> writer(new StoreWriter());
  error = writer->Prepare(db);
  if (error != SQLITE_OK) return nullptr;
  try {
    writer->thread_ = std::thread([raw = writer.get()] { raw->Run(); });
  } catch (const std::system_error&) {
    // Committing on the caller's thread is slower, never wrong.
  }
  return writer;
}

int StoreWriter::Prepare(sqlite3* db) {
  db_ = db;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"BEGIN IMMEDIATE", &begin_},
      {"COMMIT", &commit_},
      {"ROLLBACK", &rollback_},
      {"INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &upsert_},
      {"DELETE FROM prefs WHERE key = ?1", &erase_},
      {"DELETE FROM prefs", &eraseAll_},
  };
  for (const auto& [sql, statement] : statements) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

StoreWriter::~StoreWriter() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    handed_.notify_one();
    thread_.join();
  }
  for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, erase_, eraseAll_})
    sqlite3_finalize(statement);
}

void StoreWriter::HandOver(Batch& batch) {
  if (!thread_.joinable()) {
    pending_.Append(batch);
    batch.Clear();
    Commit();
    return;
  }
  {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return !full_ && !writing_; });
    std::swap(inbox_, batch);
    full_ = true;
  }
  batch.Clear();
  handed_.notify_one();
}

void StoreWriter::Wait() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  written_.wait(lock, [this] { return !full_ && !writing_; });
}

void StoreWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return full_ || stopping_; });
    if (!full_) break;  // stopping, with nothing left to write
    // A failed commit's changes go first, so that the file ends as memory is.
    if (pending_.Empty()) {
      std::swap(pending_, inbox_);
    } else {
      pending_.Append(inbox_);
    }
    inbox_.Clear();
    full_ = false;
    writing_ = true;
    lock.unlock();
    Commit();
    lock.lock();
    writing_ = false;
    written_.notify_all();
  }
}

int StoreWriter::Commit() {
  const bool fullSync = pending_.wipe;
  // A reset must survive a power cut right after it, so its commit also syncs the log.
  if (fullSync) sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  int rc = Step(begin_);
  if (rc == SQLITE_OK && pending_.wipe) rc = Step(eraseAll_);
  for (size_t i = 0; i < pending_.size() && rc == SQLITE_OK; ++i) {
    const Change& change = pending_[i];
    if (change.erase) {
      BindBytes(erase_, 1, change.key);
      rc = Step(erase_);
      continue;
    }
    BindBytes(upsert_, 1, change.key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(change.type));
    switch (change.type) {
      case PrefType::Int:
        sqlite3_bind_int64(upsert_, 3, change.intValue);
        break;
      case PrefType::Float:
        sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(change.floatValue));
        break;
      case PrefType::String:
        BindBytes(upsert_, 3, change.text);
        break;
    }
    rc = Step(upsert_);
  }
  if (rc == SQLITE_OK) rc = Step(commit_);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Step(rollback_);
  if (fullSync) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) pending_.Clear();
  failure_ = rc == SQLITE_OK ? 0 : rc;
  return rc;
}

}  // namespace engine
