#pragma once
// The game's preference store: every value lives in memory, and what changed during a frame is written
// to one SQLite file (WAL journal) in one transaction when the frame ends; continuous values (see
// PrefDurability) go along with such a frame, or on their own once a second. The transaction, and the
// copying back of the log, run on the store's writer thread (StoreWriter), so a frame never waits for
// the disk. A crash loses at most the last frame's writes and a second of continuous values; a damaged
// file is moved aside and the game starts a fresh save.
// Texts and keys are bytes: valid UTF-8 is stored as SQLite TEXT, anything else (a NUL inside, broken
// UTF-8) as a BLOB, so every value reads back exactly as written. Floats are stored as their bit pattern.

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/store/pref_store.h"
#include "engine/store/store_writer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefStore final : public PrefStore {
 public:
  // Never fails: creates the folder and the file (mode 0600) as needed. A file that cannot be used is
  // moved aside and replaced by a fresh one; if even that is impossible the store keeps its values in
  // memory only for this session. Each case is one error line in the log.
  static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& file);
  // Commits pending writes (the player quit) and closes the file.
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  std::optional<std::string_view> PeekString(std::string_view key) const override;
  const PrefValue* Peek(std::string_view key) const override {
    const Slot* slot = Find(key);
    return slot != nullptr ? &slot->value : nullptr;
  }
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::optional<PrefType> TypeOf(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  // Clears memory and the file at once, in its own fully synced transaction; pending writes are
  // dropped. It is the game's reset, so it must hold even if the game dies right after.
  void DeleteAll() override;
  void SetDurability(std::string_view key, PrefDurability durability) override;
  // Hands the keys the frame changed to the writer, which commits them in one transaction; continuous
  // ones go along with other keys, or on their own once a second of game time has passed since they last
  // went. Nothing to write: nothing happens. A commit that failed is retried every frame (its values
  // stay in memory) and logged once, a frame later.
  void CommitFrame(double gameTime) override;
  // Writes every pending key, continuous ones included, in one transaction, and waits until it is in the
  // file.
  void Save() override;
  // Waits until what earlier frames handed over is in the file; for tests and tools that read it.
  void WaitForWriter();
  std::vector<PrefEntry> Entries() const override;
  std::string SaveProblem() const override;

  // False when the file could not be used and this session's values live in memory only.
  bool IsPersistent() const { return db_ != nullptr; }
  // True while the file could be read but not written: the saved progress is played, and saving is
  // tried again every few seconds and at every save.
  bool IsReadOnly() const { return readOnly_.has_value(); }
  const std::filesystem::path& File() const { return file_; }

 private:
  // A value with its place in the frame's commit. A deleted key stays as a tombstone (present false)
  // until the commit has removed it from the file; then it is erased.
  struct Slot {
    PrefValue value;
    bool present = true;
    bool dirty = false;
    bool continuous = false;
  };
  using Map = std::unordered_map<std::string, Slot, PrefKeyHash, std::equal_to<>>;
  // A tombstone is written with the frame whatever its key: a deletion is rare and worth keeping.
  static bool Deferrable(const Slot& slot) { return slot.continuous && slot.present; }

  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  // How an attempt to open the file ended.
  enum class Outcome { Ready, Unusable, Unavailable, ReadOnly };
  struct Attempt {
    Outcome outcome;
    std::string reason;
  };

  explicit SqlitePrefStore(std::filesystem::path file);
  void Start();
  Attempt TryOpen();
  Attempt Load();
  bool MoveAside(std::filesystem::path& movedTo, std::string& error) const;
  // The values of a file that can be read but not written; false with `error` when even that fails.
  bool LoadReadOnly(std::string& error);
  // Tries to open the read-only file for writing again; on success the session's values replace the
  // file's.
  void RetryWritable();
  // The values of a damaged file that can still be read, row by row: from the start of the table up
  // to the first damaged page, then from its end back to the last one. The file is only read.
  static Map Salvage(const std::filesystem::path& damaged);
  // Puts salvaged values into the fresh file in one commit.
  size_t CarryOver(Map salvaged);
  void Close();

  const Slot* Find(std::string_view key) const;
  Slot& Write(std::string_view key);
  void MarkDirty(Map::value_type& entry);
  // Moves the queued changes (continuous ones only when `withContinuous`) to the writer.
  void HandOver(bool withContinuous);
  // Logs a failure the writer met once per kind, and its end.
  void TakeWriterResult(std::string_view during);
  void ReportFailure(int code, std::string_view during);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  Statement begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
  Map values_;
  std::vector<Map::value_type*> dirty_;
  std::unordered_set<std::string, PrefKeyHash, std::equal_to<>> continuousKeys_;
  double gameTime_ = 0;  // of the last frame committed
  double continuousCommitted_ = -std::numeric_limits<double>::infinity();
  std::optional<std::string> readOnly_;  // why the file cannot be written, while it cannot
  double readOnlyRetried_ = 0;
  std::vector<int> reportedFailures_;  // commit failures logged since the last good commit
  StoreWriter::Batch outgoing_;        // reused from frame to frame
  std::unique_ptr<StoreWriter> writer_;
};

}  // namespace engine
