/*
 * Makes a folder private, then takes an exclusive lock on a file inside it and returns an object
 * whose open descriptor keeps the lock until it is destroyed. Claim stops at the first step that
 * fails, with null and a message naming the folder. The lock alone decides who owns the folder;
 * the pid written in the file only serves the message to the next claimant.
 */
#include "engine/store/data_folder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/store/own_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = ".lock";

// The first existing ancestor of `path` that is not a folder, if any: "a path under a file".
fs::path FileInTheWay(const fs::path& path) {
  std::error_code ec;
  // Climbs from the path itself: for /a/b/c where /a/b is a file, c does not exist, so b is found
  // and returned. A relative path ends at an empty parent.
  for (fs::path part = path; !part.empty() && part != part.root_path(); part = part.parent_path()) {
    if (fs::exists(part, ec)) return fs::is_directory(part, ec) ? fs::path() : part;
  }
  return {};
}

}  // namespace

bool DataFolder::MakePrivateFolder(const fs::path& folder, std::string& error) {
  std::error_code ec;
  if (const fs::path file = FileInTheWay(folder); !file.empty()) {
    error = file == folder ? "it is a file, not a folder"
                           : fmt::format("{} is a file, not a folder", file.string());
    return false;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    error = fmt::format("it cannot be created ({})", ec.message());
    return false;
  }
  // Set by chmod after creation so that a folder that already existed becomes private as well.
  if (::chmod(folder.c_str(), S_IRWXU) != 0) {
    error = fmt::format("its permissions cannot be set ({})", std::strerror(errno));
    return false;
  }
  return true;
}

std::unique_ptr<DataFolder> DataFolder::Claim(const fs::path& folder, std::string& error) {
  std::string reason;
  if (!MakePrivateFolder(folder, reason)) {
    error = fmt::format("the data folder {} cannot be used: {}", folder.string(), reason);
    return nullptr;
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    error = fmt::format("the data folder {} cannot be used: it is not writable ({})", folder.string(),
                        std::strerror(errno));
    return nullptr;
  }
  const fs::path lockFile = folder / kLockName;

  // Opened without O_TRUNC: until the lock is won, the file may hold another process's pid, which
  // the refusal below quotes.
  const int fd = OwnFile::Open(lockFile, O_RDWR | O_CREAT, reason);
  if (fd < 0) {
    error = fmt::format("the data folder {} cannot be used: {}", folder.string(), reason);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, as pread and close may overwrite errno.
    const int code = errno;
    char holder[32] = {};
    const ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    // An empty file or a failed read gives an empty view, and the message then leaves the pid out.
    const std::string_view pid(holder, got > 0 ? static_cast<size_t>(got) : 0);
    if (code == EWOULDBLOCK) {
      error = fmt::format(
          "the data folder {} is in use by another Arenhold process{}; only one may play a save "
          "at a time",
          folder.string(), pid.empty() ? "" : fmt::format(" (pid {})", pid));
    } else {
      error = fmt::format("the data folder {} cannot be locked ({})", folder.string(), std::strerror(code));
    }
    return nullptr;
  }
  // Who holds it, for the message of the next one that tries.
  const std::string pid = std::to_string(::getpid());
  // Emptied first, or a shorter pid would keep the old tail: 812 written over 40917 would read
  // 81217.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // Only the message loses its pid; the lock holds.
  }
  return std::unique_ptr<DataFolder>(new DataFolder(folder, fd));
}

DataFolder::~DataFolder() {
  ::close(fd_);  // releases the lock
}

}  // namespace engine
