#pragma once
// The folder of one player's save, claimed for the life of the process. Two games on one folder would
// merge their saves key by key and drop one's progress without a word, so the second one is refused:
// an exclusive lock on a file in the folder, which the system releases however the holder ends.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolder {
 public:
  // Creates the folder (0700) as needed and locks it. Null with `error` naming the path and the reason
  // when it is not a usable folder or another process holds it.
  static std::unique_ptr<DataFolder> Claim(const std::filesystem::path& folder, std::string& error);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Creates `folder` and its missing parents, and makes `folder` itself private to its owner (0700).
  // False with `error` set ("a part of the path is a file", ...).
  static bool MakePrivateFolder(const std::filesystem::path& folder, std::string& error);

 private:
  DataFolder(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::filesystem::path path_;
  int fd_;
};

}  // namespace engine
