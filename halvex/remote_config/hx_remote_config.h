#pragma once
// The game's door to remote values. Every call goes to the remote-configuration manager, created on
// demand, and never lets a failure out: what goes wrong inside is logged as critical and the call gives
// the getter's fallback.

#include <optional>
#include <string>
#include <string_view>

#include "halvex/core/hx_module_callbacks.h"
#include "halvex/remote_config/hx_abtest.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {

class HXRemoteConfig {
 public:
  // OnInitialized(success) is the game's signal that the remote values are final for this run. Null when
  // no engine runs.
  static HXModuleCallbacks* Callbacks();
  static std::optional<HXABTest> CurrentABTest();

  static void AddDefaultValue(std::string_view key, HXValue value);
  static void OverrideDefaultValue(std::string_view key, HXValue value);
  static void AddDefaultValues(const HXRemoteConfigManager::ValueTable& values);

  static std::optional<HXValue> GetValueByKey(std::string_view key);
  static int GetIntValue(std::string_view key);
  static float GetFloat(std::string_view key);
  static double GetDoubleValue(std::string_view key);
  static bool GetBooleanValue(std::string_view key);
  static std::string GetStringValue(std::string_view key);
};

}  // namespace halvex
