#pragma once
// A file that is only ever appended to and is moved aside once it would grow past a size: file ->
// file.1 -> file.2 ...; the oldest beyond the kept count goes. The log and the event journal both keep
// their files this way. The file is the player's own (0600). It never rotates while empty, so one write
// larger than the limit still lands. A link planted at its name is never followed (the game would
// append to whatever it points at). Not thread-safe: the owner serialises its writes.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class RotatingFile {
 public:
  // The name of the nth older copy of `file` (n from 1).
  using Numbering = std::function<std::filesystem::path(const std::filesystem::path& file, int n)>;
  // What Append and Close return when the file at the name is not a plain file of this user.
  static constexpr int kNotOwnFile = -1;
  // The words for a result of Append or Close: the system's, or why the file was refused.
  static std::string Describe(int error);

  // "arenhold.log" -> "arenhold.log.1".
  static std::filesystem::path NumberAfterName(const std::filesystem::path& file, int n);
  // "events.jsonl" -> "events.1.jsonl".
  static std::filesystem::path NumberBeforeExtension(const std::filesystem::path& file, int n);

  // Opens nothing yet: the folder is the owner's to create.
  RotatingFile(std::filesystem::path file, size_t maxBytes, int keptFiles, Numbering numbering);
  ~RotatingFile();
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;

  const std::filesystem::path& path() const { return file_; }

  // Appends all of `bytes`, opening the file when it is not open (a folder that came back is used
  // again) and rotating first when they would take a non-empty file past the size. Returns 0, or the
  // errno of the failure (the bytes may then be partly written).
  int Append(std::string_view bytes);
  // Closes the file; the next Append opens it again and rereads its size, so a writer that holds the
  // file only while it writes sees what other tools did to it in between. Returns 0, or the errno of a
  // failed close (bytes the system could not write after all).
  int Close();

 private:
  int Open();
  void Rotate();

  std::filesystem::path file_;
  size_t maxBytes_;
  int keptFiles_;
  Numbering numbering_;
  int fd_ = -1;
  size_t size_ = 0;
};

}  // namespace engine
