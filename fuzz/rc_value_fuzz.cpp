// --rc KEY=VALUE and remote values in general: any text set as a setting's value reads through every
// typed getter as a value or its fallback, in a comma culture as well, never a crash. The first byte
// picks the setting and the culture; the rest is the value as typed.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/loop/engine.h"
#include "engine/text/culture.h"
#include "fuzz/quiet_log.h"
#include "halvex/remote_config/hx_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine engine;
  static const engine::Culture cultures[] = {engine::Culture::Invariant(), engine::Culture::FromName("de-DE"),
                                             engine::Culture::FromName("fr-FR")};
  static constexpr const char* kKeys[] = {"UseBalancing",       "ParryWindowDuration", "DailyRewardAmount",
                                          "NewProgressionLoop", "WindUpDuration",      "PremiumDailyGems"};
  if (size == 0) return 0;
  engine.SetCulture(cultures[data[0] % 3]);
  const char* key = kKeys[(data[0] / 3) % std::size(kKeys)];
  const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);
  halvex::HXRemoteConfig::OverrideDefaultValue(key, value);
  (void)halvex::HXRemoteConfig::GetIntValue(key);
  (void)halvex::HXRemoteConfig::GetFloat(key);
  (void)halvex::HXRemoteConfig::GetDoubleValue(key);
  (void)halvex::HXRemoteConfig::GetBooleanValue(key);
  (void)halvex::HXRemoteConfig::GetStringValue(key);
  return 0;
}
