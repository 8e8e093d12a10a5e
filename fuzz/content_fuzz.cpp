// The designers' JSON files (animations, balancing, item catalogue) are edited by hand: any bytes must
// load or be refused with a message, never crash. The first byte picks the reader.
// fuzz max_len: 16384
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/quiet_log.h"
#include "game/combat/balancing_tool.h"
#include "game/content/animation_content.h"
#include "game/progression/item_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  bool loaded = false;
  switch (data[0] % 3) {
    case 0:
      loaded = game::AnimationContent::Parse(text, "animations.json", error).has_value();
      break;
    case 1:
      loaded = game::BalancingTool::ParseConfig(text, "balancing.json", error).has_value();
      break;
    default:
      loaded = game::ItemManager::Catalogue::Parse(text, "items.json", error).has_value();
      break;
  }
  if (!loaded && error.empty()) std::abort();  // a refusal always says why
  return 0;
}
