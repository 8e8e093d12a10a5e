// sounds.json, the synthesized sound definitions: any bytes load or are refused with a reason.
// fuzz max_len: 262144
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/audio/sound_bank.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::vector<std::string> problems;
  const auto bank = desktop::SoundBank::Parse({reinterpret_cast<const char*>(data), size}, error, problems);
  if (!bank && error.empty()) std::abort();
  return 0;
}
