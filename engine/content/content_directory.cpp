#include "engine/content/content_directory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

std::mutex& DirectoryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> directory;
  return directory;
}

std::filesystem::path FindDefault() {
  if (const char* env = std::getenv("ARENHOLD_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
  std::error_code error;
  const std::filesystem::path source = ARENHOLD_SOURCE_CONTENT_DIR;
  if (std::filesystem::is_directory(source, error)) return source;
  return ARENHOLD_INSTALLED_CONTENT_DIR;
}

}  // namespace

std::filesystem::path ContentDirectory() {
  std::lock_guard lock(DirectoryMutex());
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
  file.text = std::move(text).str();
  return file;
}

}  // namespace engine
