// The text table is a file a translator edits by hand: any bytes must load without harm.
// fuzz max_len: 65536
#include <cstdint>
#include <string_view>

#include "fuzz/quiet_log.h"
#include "game/presentation/localization_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::LocalizationTable table;
  game::LocalizationManager::Parse(std::string_view(reinterpret_cast<const char*>(data), size), table);
  return 0;
}
