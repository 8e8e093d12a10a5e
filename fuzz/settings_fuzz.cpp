// settings.json is a file the player edits by hand: any bytes must load as settings or be ignored with
// one warning line each, never a crash, and every setting read is a trimmed text.
// fuzz max_len: 262144
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A file in memory: the reader opens it by path, as it opens the real one.
  static const int fd = memfd_create("settings.json", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  std::vector<std::string> warnings;
  const engine::Settings settings = engine::Settings::Load(path, {}, &warnings);
  for (const std::string& warning : warnings) {
    if (warning.empty() || warning.find('\n') != std::string::npos) std::abort();
  }
  for (const std::string* value : {&settings.apiHost, &settings.apiKey, &settings.signingSecret}) {
    if (!value->empty() && (value->front() == ' ' || value->back() == ' ')) std::abort();
  }
  return 0;
}
