// Culture and language names from the command line, the locale and settings (--culture de-DE,
// --device-language fr): any text gives a culture or a language, never a crash. Numbers are then
// formatted and read back in the culture it gave.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/device/device.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const engine::SystemLanguage language = engine::SystemLanguageFromName(name);
  if (engine::SystemLanguageFromName(engine::ToString(language)) != language) std::abort();
  const engine::Culture culture = engine::Culture::FromName(name);
  const double value = 1234567.25;
  const auto text = engine::FormatGeneral(value, culture);
  const auto back = engine::ParseNumber(text.View(), culture);
  if (!back || *back != value) std::abort();  // a culture always reads its own numbers back
  return 0;
}
