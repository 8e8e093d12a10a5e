#pragma once
// Opening the files the game writes in its folders without being turned against the player: a link
// planted where the game writes (its lock, a temporary, a log) would make it overwrite or append to
// whatever the link points at. The final component is never followed, temporaries are always new files,
// and what is opened must be a regular file of this user.

#include <filesystem>
#include <string>

namespace engine {

class OwnFile {
 public:
  OwnFile() = delete;

  // open(2) of `file` with `flags` (O_CREAT makes it 0600) plus O_NOFOLLOW and O_CLOEXEC; the
  // descriptor, or -1 with `error` ("FILE is a symbolic link; ...") in one line.
  static int Open(const std::filesystem::path& file, int flags, std::string& error);
  // A new temporary file for writing (0600): whatever is at its name (a leftover of a crash, a planted
  // link, which is removed, not followed) gives way first, and the file is made with O_EXCL, so the
  // descriptor is always of a file this call created.
  static int CreateTemporary(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
