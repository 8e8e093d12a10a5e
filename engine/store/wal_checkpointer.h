#pragma once
// Copies the store's write-ahead log back into the database file on a thread of its own. A checkpoint
// syncs the database file to disk, which can take milliseconds; run inside a frame's commit it would
// be a visible hitch every few seconds, so the frame only asks for one and this thread does the work.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
 public:
  // Null when no thread can be started; the caller then checkpoints inline.
  static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& file);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Cheap; called from the commit of a frame once the log has grown past its limit.
  void Request();
  // The SQLite result code of a checkpoint that failed since the last call, or 0. The owner logs it:
  // only the main thread writes log lines about the store.
  int TakeFailure();

 private:
  explicit WalCheckpointer(std::filesystem::path file);
  void Run();
  void Checkpoint();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;  // used on the worker thread only
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::atomic<int> failure_{0};
  std::thread thread_;
};

}  // namespace engine
