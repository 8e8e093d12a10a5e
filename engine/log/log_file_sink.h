#pragma once
// The log's file: arenhold.log in a private folder (0700), the file itself 0600, rotated at 1 MiB into
// three older files. A full disk or a failing device must never stop the game, so a line that cannot
// be written is counted and dropped; the first failure is kept for the logger to report once.

#include <spdlog/sinks/base_sink.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/log/rotating_file.h"

namespace engine {

class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  static constexpr size_t kMaxBytes = 1024 * 1024;
  static constexpr int kKeptFiles = 3;

  // Never throws: a file that cannot be opened counts as a failure of every line.
  explicit LogFileSink(std::filesystem::path folder);
  ~LogFileSink() override;

  const std::filesystem::path& file() const { return file_; }
  // Lines that could not be written so far.
  size_t failures() const { return failures_.load(); }
  // The reason of the first failure, once: empty on every later call and while nothing failed.
  std::string TakeFirstFailure();

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override;
  void flush_() override {}  // every line is handed to the system as it is written

 private:
  void Fail(int code);

  std::filesystem::path folder_, file_;
  RotatingFile writer_;
  std::atomic<size_t> failures_{0};
  std::mutex reasonMutex_;
  std::string firstFailure_;
  bool firstFailureTaken_ = false;
};

}  // namespace engine
