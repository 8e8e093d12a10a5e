/*
 * Creates owner-only folders, replaces files in one step and reads them up to a size limit, using
 * POSIX calls directly. Failures come back as false with a text in `error`, and descriptors are
 * closed on every way out by a small guard. A write expects its folder to exist, so callers ensure
 * the folder first.
 */
#include "platform/game_services/private_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/store/own_file.h"

namespace platform {
namespace {

std::string Errno(std::string_view what, const std::filesystem::path& path) {
  // Reads errno, so it must be called right after the failing call, before a clean-up such as
  // unlink can change it.
  return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

// Closes the descriptor however the function leaves.
struct Fd {
  // -1 stands for no descriptor, which lets the result of a failed open be stored and tested. Do
  // not copy an Fd: both copies would close the same number.
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  if (failed) {
    error = fmt::format("cannot create the folder {}: {}", folder.string(), failed.message());
    return false;
  }
  // Sets the mode explicitly, since the umask shapes a new folder's mode and an existing folder
  // keeps its own.
  if (::chmod(folder.c_str(), S_IRWXU) != 0) {
    error = Errno("cannot make private the folder", folder);
    return false;
  }
  return true;
}

bool WritePrivateFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                std::string& error) {
  // Beside the target, because rename cannot replace a file across file systems: "account.json" is
  // written as "account.json.tmp".
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    // Always a new file: a leftover or a link planted at the temporary's name gives way.
    Fd out{engine::OwnFile::CreateTemporary(temporary, error)};
    if (out.fd < 0) return false;
    size_t written = 0;
    // write may take less than it was given: if 4,096 of 10,000 bytes are accepted, the next round
    // offers the remaining 5,904.
    while (written < bytes.size()) {
      const ssize_t n = ::write(out.fd, bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = Errno("cannot write", temporary);
        ::unlink(temporary.c_str());
        return false;
      }
      written += static_cast<size_t>(n);
    }
    // Flushed before the rename, or a crash could leave the final name on incomplete contents.
    if (::fsync(out.fd) != 0) {
      error = Errno("cannot flush", temporary);
      ::unlink(temporary.c_str());
      return false;
    }
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    error = Errno("cannot replace", file);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself must reach the disk too, or a crash could bring the old file back.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  // The file is already replaced at this point, so the outcome of this flush does not change the
  // result.
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}

bool ReadFileCapped(const std::filesystem::path& file, size_t maxBytes, std::string& bytes, bool& exists,
                    std::string& error) {
  bytes.clear();
  exists = false;
  Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) {
    if (errno == ENOENT) return true;
    error = Errno("cannot open", file);
    return false;
  }
  // Set before the checks below, so a refused file also counts as existing; callers must look at
  // the return value first.
  exists = true;
  struct stat info {};
  // Asks the open descriptor and not the path, so the checks concern the very file that is read.
  if (::fstat(in.fd, &info) != 0) {
    error = Errno("cannot read", file);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = fmt::format("{} is not a plain file", file.string());
    return false;
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    error = fmt::format("{} holds {} bytes, more than the {} allowed", file.string(),
                        static_cast<long long>(info.st_size), maxBytes);
    return false;
  }
  char buffer[8192];
  while (true) {
    const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Errno("cannot read", file);
      return false;
    }
    if (n == 0) break;
    // Tested before appending, so `bytes` never exceeds the limit; a file of exactly maxBytes
    // passes.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {  // grew while being read
      error = fmt::format("{} holds more than the {} bytes allowed", file.string(), maxBytes);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool IsSafePathComponent(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // With neither '/' nor '.' allowed, "a/b" and ".." are both refused.
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace platform
