// LanguageTable.json, the older index table: any bytes load or are refused with a reason, never thrown.
// fuzz max_len: 262144
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/quiet_log.h"
#include "game/presentation/language_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto table = game::LanguageTableData::Parse({reinterpret_cast<const char*>(data), size},
                                                    "LanguageTable.json", error);
  if (!table && error.empty()) std::abort();  // a refusal always says why
  if (table && table->Langs.size() != 10) std::abort();
  return 0;
}
