/*
 * Formats each log line and appends it to a rotating file, turning write errors into a count and
 * one stored reason instead of exceptions. The base sink's mutex serialises the writes, while the
 * count and reason have their own protection because the logger reads them outside that lock.
 */
#include "engine/log/log_file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

LogFileSink::LogFileSink(fs::path folder)
    : folder_(std::move(folder)),
      file_(folder_ / "arenhold.log"),
      writer_(file_, kMaxBytes, kKeptFiles, RotatingFile::NumberAfterName) {
  set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l %v");
  std::error_code ec;
  fs::create_directories(folder_, ec);
  ::chmod(folder_.c_str(), S_IRWXU);
  // Opened now, so the first line does not wait for it; a failure shows with the first line.
  writer_.Append({});
}

LogFileSink::~LogFileSink() = default;

void LogFileSink::Fail(int code) {
  failures_.fetch_add(1);
  std::lock_guard lock(reasonMutex_);
  if (firstFailure_.empty()) firstFailure_ = RotatingFile::Describe(code);
}

std::string LogFileSink::TakeFirstFailure() {
  std::lock_guard lock(reasonMutex_);
  // The count rises before the reason is stored; a caller arriving in between gets an empty string
  // without using up the single report.
  if (firstFailureTaken_ || firstFailure_.empty()) return {};
  firstFailureTaken_ = true;
  return firstFailure_;
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& message) {
  spdlog::memory_buf_t line;
  formatter_->format(message, line);
  if (const int error = writer_.Append(std::string_view(line.data(), line.size())); error != 0) Fail(error);
}

}  // namespace engine
