#include "engine/log/log_file_sink.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path Numbered(const fs::path& file, int n) {
  fs::path numbered = file;
  numbered += fmt::format(".{}", n);
  return numbered;
}

}  // namespace

LogFileSink::LogFileSink(fs::path folder) : folder_(std::move(folder)), file_(folder_ / "arenhold.log") {
  set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l %v");
  std::error_code ec;
  fs::create_directories(folder_, ec);
  ::chmod(folder_.c_str(), S_IRWXU);
  OpenFile();
}

LogFileSink::~LogFileSink() {
  if (fd_ >= 0) ::close(fd_);
}

void LogFileSink::OpenFile() {
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  openError_ = 0;
  struct stat info {};
  const bool known = ::fstat(fd_, &info) == 0;
  // A file left by an older build may be readable by all. Only a plain file: never a device.
  if (known && S_ISREG(info.st_mode)) ::fchmod(fd_, S_IRUSR | S_IWUSR);
  size_ = known ? static_cast<size_t>(info.st_size) : 0;
}

void LogFileSink::Rotate() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  fs::remove(Numbered(file_, kKeptFiles), ec);
  for (int n = kKeptFiles - 1; n >= 1; --n) fs::rename(Numbered(file_, n), Numbered(file_, n + 1), ec);
  fs::rename(file_, Numbered(file_, 1), ec);
  OpenFile();
}

void LogFileSink::Fail(int code) {
  failures_.fetch_add(1);
  std::lock_guard lock(reasonMutex_);
  if (firstFailure_.empty()) firstFailure_ = std::strerror(code);
}

std::string LogFileSink::TakeFirstFailure() {
  std::lock_guard lock(reasonMutex_);
  if (firstFailureTaken_ || firstFailure_.empty()) return {};
  firstFailureTaken_ = true;
  return firstFailure_;
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& message) {
  spdlog::memory_buf_t line;
  formatter_->format(message, line);
  if (fd_ >= 0 && size_ + line.size() > kMaxBytes && size_ > 0) Rotate();
  if (fd_ < 0) {
    OpenFile();  // the folder may have come back
    if (fd_ < 0) return Fail(openError_);
  }
  const char* data = line.data();
  size_t left = line.size();
  while (left > 0) {
    const ssize_t wrote = ::write(fd_, data, left);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    data += wrote;
    left -= static_cast<size_t>(wrote);
    size_ += static_cast<size_t>(wrote);
  }
}

}  // namespace engine
