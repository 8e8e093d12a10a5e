#include "engine/store/own_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The opened file must be one the game may write: a device or a fifo would block or write elsewhere,
// and another user's file is not ours to change.
int Checked(int fd, const std::filesystem::path& file, std::string& error) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    error = fmt::format("{} is not a regular file of this user; refusing to write to it", file.string());
    return -1;
  }
  return fd;
}

std::string OpenError(const std::filesystem::path& file, int code) {
  if (code == ELOOP) return fmt::format("{} is a symbolic link; refusing to write through it", file.string());
  return fmt::format("cannot open {}: {}", file.string(), std::strerror(code));
}

}  // namespace

int OwnFile::Open(const std::filesystem::path& file, int flags, std::string& error) {
  // Without blocking: a fifo at the name would otherwise hold the game until someone opens its other
  // end. Regular files do not heed the flag, and it is cleared again.
  const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    if (errno == ENXIO) {
      error = fmt::format("{} is not a regular file of this user; refusing to write to it", file.string());
    } else {
      error = OpenError(file, errno);
    }
    return -1;
  }
  if (Checked(fd, file, error) < 0) return -1;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OwnFile::CreateTemporary(const std::filesystem::path& file, std::string& error) {
  // unlink removes a link itself, never what it points at.
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
    error = fmt::format("cannot remove the old {}: {}", file.string(), std::strerror(errno));
    return -1;
  }
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    error = OpenError(file, errno);
    return -1;
  }
  return Checked(fd, file, error);
}

}  // namespace engine
