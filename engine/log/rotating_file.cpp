/*
 * Appends bytes to one file through a raw descriptor and shifts it into numbered copies when the
 * next write would pass the limit. Append drives everything: it opens on demand, rotates and
 * reopens if needed, then writes until all bytes are out. A failed open leaves the descriptor at
 * -1, so the next Append tries again.
 */
#include "engine/log/rotating_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

fs::path RotatingFile::NumberAfterName(const fs::path& file, int n) {
  fs::path numbered = file;
  numbered += fmt::format(".{}", n);
  return numbered;
}

fs::path RotatingFile::NumberBeforeExtension(const fs::path& file, int n) {
  fs::path numbered = file.parent_path() / file.stem();
  numbered += fmt::format(".{}", n);
  numbered += file.extension();
  return numbered;
}

std::string RotatingFile::Describe(int error) {
  if (error == kNotOwnFile) return "it is not a regular file of this user, so it is not written to";
  if (error == ELOOP) return "it is a symbolic link, which is not followed";
  return std::strerror(error);
}

RotatingFile::RotatingFile(fs::path file, size_t maxBytes, int keptFiles, Numbering numbering)
    : file_(std::move(file)), maxBytes_(maxBytes), keptFiles_(keptFiles), numbering_(std::move(numbering)) {}

RotatingFile::~RotatingFile() {
  Close();
}

int RotatingFile::Close() {
  if (fd_ < 0) return 0;
  const int result = ::close(fd_);
  // Cleared even when close fails, since the number may already belong to another file and must
  // not be closed twice.
  fd_ = -1;
  return result == 0 ? 0 : errno;
}

int RotatingFile::Open() {
  // Without blocking: a fifo at the name would otherwise hold the game until someone reads it.
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
               S_IRUSR | S_IWUSR);
  // ENXIO is what a non-blocking, write-only open gives for a fifo without a reader.
  if (fd_ < 0) return errno == ENXIO ? kNotOwnFile : errno;
  struct stat info {};
  // Only a plain file of ours: never a device, a fifo or another user's file.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    Close();
    return kNotOwnFile;
  }
  // A file left by an older build or another tool may be readable by all.
  ::fchmod(fd_, S_IRUSR | S_IWUSR);
  // Bytes from earlier runs count towards the limit.
  size_ = static_cast<size_t>(info.st_size);
  return 0;
}

void RotatingFile::Rotate() {
  Close();
  std::error_code ignored;
  if (keptFiles_ < 1) {
    fs::remove(file_, ignored);
  } else {
    fs::remove(numbering_(file_, keptFiles_), ignored);
    // Highest number first, so no copy overwrites another: with three kept, .3 goes, .2 becomes
    // .3, .1 becomes .2, then the file becomes .1. Gaps in the numbers are ignored errors.
    for (int n = keptFiles_ - 1; n >= 1; --n)
      fs::rename(numbering_(file_, n), numbering_(file_, n + 1), ignored);
    fs::rename(file_, numbering_(file_, 1), ignored);
  }
}

int RotatingFile::Append(std::string_view bytes) {
  if (fd_ < 0) {
    if (const int error = Open(); error != 0) return error;
  }
  // Reaching the limit exactly still fits: with a limit of 100 and 90 bytes present, 10 more stay
  // and 11 rotate.
  if (size_ > 0 && size_ + bytes.size() > maxBytes_) {
    Rotate();
    if (const int error = Open(); error != 0) return error;
  }
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    // A write of zero bytes is reported as EIO, as retrying it could loop forever.
    if (wrote <= 0) return wrote < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<size_t>(wrote));
    size_ += static_cast<size_t>(wrote);
  }
  return 0;
}

}  // namespace engine
