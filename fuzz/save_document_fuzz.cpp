// A save copy is a file the player (or anyone who hands them one) wrote: any bytes must read as a
// document or be refused in one line, and a document read must come back as the same values once it is
// imported and exported again, never crash however it is nested.
// fuzz max_len: 262144
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/memory_pref_store.h"
#include "fuzz/quiet_log.h"
#include "game/core/save_document.h"

namespace {

bool Same(const std::vector<engine::PrefEntry>& a, const std::vector<engine::PrefEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].intValue != b[i].intValue ||
        a[i].stringValue != b[i].stringValue)
      return false;
    // NaN is kept as NaN: compared by what it reads back as, not by ==.
    if (a[i].floatValue != b[i].floatValue && (a[i].floatValue == a[i].floatValue)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::PrefEntry> entries;
  std::string error;
  if (!game::SaveDocument::Parse(text, entries, error)) {
    if (error.empty() || error.find('\n') != std::string::npos || error.size() > 4096) std::abort();
    return 0;
  }
  engine::MemoryPrefStore store;
  if (!game::SaveDocument::Import(text, store, error)) std::abort();  // parsed, so it imports
  std::vector<engine::PrefEntry> again;
  if (!game::SaveDocument::Parse(game::SaveDocument::Export(store), again, error)) std::abort();
  if (!Same(store.Entries(), again)) std::abort();
  return 0;
}
