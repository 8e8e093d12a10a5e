#pragma once
// Writes the preference store's changes to its SQLite file on a thread of its own. A commit is a
// handful of system calls (file locks, log writes), and the log is copied back into the file and started
// over now and then, which syncs the disk: tens of microseconds to milliseconds that a frame should not
// wait for. The frame hands over what it changed and goes on; the thread commits it in one transaction.
// At most one frame's changes are ever in flight: handing over the next waits until the last is in the
// file, so a crash loses at most the last frame, as when the frame committed itself.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreWriter {
 public:
  // One key written, or deleted. The value is kept by type rather than as a PrefValue, so that the
  // text's buffer survives a frame in which this slot carries a number.
  struct Change {
    std::string key;
    PrefType type = PrefType::Int;
    int intValue = 0;
    float floatValue = 0;
    std::string text;
    bool erase = false;

    void Set(const PrefValue& value);
  };

  // What a frame hands over. Its strings keep their buffers from frame to frame, so that handing over
  // the same few keys again and again never allocates.
  class Batch {
   public:
    // Made with room for a busy frame (a victory writes a dozen keys), so that even the first ones
    // hand over without allocating.
    Batch();
    // The next change. A long text (a saved mission list) takes the buffer of a slot that already
    // holds `textSize` bytes and is idle: wherever it lands in the batch, it does not allocate again
    // once one slot has grown to it.
    Change& Add(size_t textSize = 0);
    void Clear();
    bool Empty() const { return size_ == 0 && !wipe; }
    size_t size() const { return size_; }
    const Change& operator[](size_t i) const { return changes_[i]; }
    void Append(const Batch& other);

    bool wipe = false;  // every key goes first, in a transaction synced to disk (the game's reset)

   private:
    std::vector<Change> changes_;
    size_t size_ = 0;
  };

  // Takes over `db` (already open, checked and loaded) for writing. Without a thread of its own
  // (none could be started) every hand-over commits at once, on the caller's thread.
  static std::unique_ptr<StoreWriter> Start(sqlite3* db, int& error);
  // Waits for the last hand-over to be written; the caller closes the connection afterwards.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Hands `batch` over and leaves it empty. Waits only while an earlier hand-over is still being
  // written.
  void HandOver(Batch& batch);
  // Waits until everything handed over has been written (or has failed).
  void Wait();
  // True when the last commit failed: its changes are kept and retried with the next hand-over.
  bool HasFailed() const { return failure_.load() != 0; }
  // The SQLite result code of the last commit: 0 when it worked.
  int LastFailure() const { return failure_.load(); }

 private:
  StoreWriter() = default;
  int Prepare(sqlite3* db);
  void Run();
  // One transaction for everything in `pending_`; keeps it on failure.
  int Commit();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;

  std::mutex mutex_;
  std::condition_variable handed_;   // the thread waits here for work
  std::condition_variable written_;  // a hand-over waits here for the last one
  Batch inbox_;                      // handed over, not yet taken (guarded by mutex_)
  Batch pending_;                    // taken by the thread: being written, or failed and kept
  bool full_ = false;                // inbox_ holds a hand-over
  bool writing_ = false;
  bool stopping_ = false;
  std::atomic<int> failure_{0};
  std::thread thread_;
};

}  // namespace engine
