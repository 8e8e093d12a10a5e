// The rich-text tags of labels (<color=#ff0000>, <b>, <size=..>): any text gives spans, never a crash.
#include <cstdint>
#include <string_view>

#include "driver/layout/rich_text.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::Color base{1, 1, 1, 1};
  (void)game::ParseRichText(text, base, true);
  (void)game::ParseRichText(text, base, false);
  engine::Color color = base;
  (void)game::ParseColor(text, color);
  return 0;
}
