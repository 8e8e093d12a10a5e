/*
 * Picks the folder that game files are read from and reads whole files out of it. The first
 * request without a folder set runs the search and stores its answer; later requests reuse it
 * until a caller sets another. One mutex guards that stored path, and reads report failure in the
 * returned struct instead of throwing it.
 */
#include "engine/content/content_directory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

// Function-local statics are built on first use, so this also works during another file's static
// initialization.
std::mutex& DirectoryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> directory;
  return directory;
}

// Compares whole path components, so /src/build2/app is not inside /src/build, though a plain
// string prefix test would say so.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end() && !folder.empty();
}

std::filesystem::path FindDefault() {
  const char* env = std::getenv("ARENHOLD_CONTENT_DIR");
  std::error_code error;
  // The kernel's link names the executable itself, wherever it was started from and however it was named.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return FindContentDirectory(executable, env != nullptr ? env : "", ARENHOLD_CONTENT_FROM_BINARY,
                              ARENHOLD_BUILD_DIR, ARENHOLD_SOURCE_CONTENT_DIR);
}

}  // namespace

std::filesystem::path FindContentDirectory(const std::filesystem::path& executable, std::string_view variable,
                                           const std::filesystem::path& fromBinary,
                                           const std::filesystem::path& buildDir,
                                           const std::filesystem::path& sourceContent) {
  if (!variable.empty()) return std::filesystem::path(variable);
  std::error_code error;
  const std::filesystem::path folder = executable.parent_path();
  const std::filesystem::path installed = (folder / fromBinary).lexically_normal();
  // An empty executable path means the link could not be read; `installed` would then be relative
  // to the working directory.
  if (!executable.empty() && std::filesystem::is_directory(installed, error)) return installed;
  // Built but not installed: the executable sits in the build folder and reads the tree it was built from.
  if (Inside(executable.lexically_normal(), buildDir.lexically_normal()) &&
      std::filesystem::is_directory(sourceContent, error)) {
    return sourceContent;
  }
  return installed;
}

std::filesystem::path ContentDirectory() {
  std::lock_guard lock(DirectoryMutex());
  // The mutex is not recursive, so nothing FindDefault calls may come back here.
  if (!Override()) Override() = FindDefault();
  return *Override();
}

void SetContentDirectory(std::filesystem::path directory) {
  std::lock_guard lock(DirectoryMutex());
  Override() = std::move(directory);
}

ContentFile ReadContentFile(std::string_view relative) {
  ContentFile file;
  file.path = ContentDirectory() / std::filesystem::path(relative);
  std::ifstream in(file.path, std::ios::binary);
  if (!in) {
    file.error = "cannot read content file " + file.path.string() + ": " + std::strerror(errno);
    return file;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    file.error = "cannot read content file " + file.path.string() + ": read error";
    return file;
  }
  // An empty file gives an empty string here, not nullopt, so callers can tell it from a missing
  // one.
  file.text = std::move(text).str();
  return file;
}

}  // namespace engine
