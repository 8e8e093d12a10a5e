// scene_defaults.json and fonts.json, the scene's start values and the font roles: any bytes load or
// are refused with a reason. The first byte picks the reader.
// fuzz max_len: 262144
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/quiet_log.h"
#include "game/content/scene_defaults.h"
#include "game/core/game_config.h"
#include "game/presentation/font_roles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  if (data[0] % 2 == 0) {
    const auto defaults = game::SceneDefaults::Parse(text, "scene_defaults.json", error);
    if (!defaults && error.empty()) std::abort();
  } else {
    const auto roles = game::FontRoles::Parse(text, "fonts.json", error);
    if (!roles && error.empty()) std::abort();
  }
  return 0;
}
