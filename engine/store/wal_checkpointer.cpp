#include "engine/store/wal_checkpointer.h"

#include <sqlite3.h>

#include <system_error>

namespace engine {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& file) {
  std::unique_ptr<WalCheckpointer> checkpointer(new WalCheckpointer(file));
  try {
    checkpointer->thread_ = std::thread([raw = checkpointer.get()] { raw->Run(); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return checkpointer;
}

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::Request() {
  {
    std::lock_guard lock(mutex_);
    if (requested_) return;
    requested_ = true;
  }
  wake_.notify_one();
}

int WalCheckpointer::TakeFailure() {
  return failure_.exchange(0);
}

void WalCheckpointer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_) break;
    requested_ = false;
    lock.unlock();
    Checkpoint();
    lock.lock();
  }
  lock.unlock();
  // Not the last connection (the store's own closes after this one), so closing does not checkpoint.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void WalCheckpointer::Checkpoint() {
  if (!db_) {
    // Opened lazily on this thread: the store has already created and checked the file by now.
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection learns that the file is in WAL mode only when it first reads it; until then a
    // checkpoint does nothing at all.
    const int probe =
        rc == SQLITE_OK ? sqlite3_exec(db_, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr)
                        : rc;
    if (probe != SQLITE_OK) {
      if (probe != SQLITE_BUSY) failure_ = probe;
      sqlite3_close_v2(db_);
      db_ = nullptr;
      return;
    }
  }
  // Passive: never waits for the game's writer and never makes it wait. What it cannot copy now is
  // copied on the next request.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) failure_ = rc;
}

}  // namespace engine
