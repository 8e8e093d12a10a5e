// The rich-text tags of labels (<color=#ff0000>, <b>, <size=..>): any text gives spans, never a crash.
#include <cstdint>
#include <string_view>

#include "desktop/render/rich_text.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::Color base{1, 1, 1, 1};
  (void)desktop::ParseRichText(text, base, true);
  (void)desktop::ParseRichText(text, base, false);
  engine::Color color = base;
  (void)desktop::ParseColor(text, color);
  return 0;
}
