// The SDK's settings files (content/halvex/*.json): any bytes give settings or null, never a throw.
// fuzz max_len: 262144
#include <cstdint>
#include <string_view>

#include "fuzz/quiet_log.h"
#include "halvex/core/hx_module_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto settings =
      halvex::HXModuleSettings::Parse({reinterpret_cast<const char*>(data), size}, "HXFuzzSettings.json");
  if (settings) (void)settings->moduleInfo.Plugins.size();
  return 0;
}
