#pragma once
// The table of remote values: every key the game or the SDK registered a default for, with its current
// value (fetched values over cached ones over defaults), and the A/B test the player is in. The typed
// getters convert with fixed rules and never fail: what does not convert reads as the getter's fallback
// and is logged.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_abstract.h"
#include "halvex/core/hx_module_log.h"
#include "halvex/core/hx_remote_values.h"
#include "halvex/core/hx_value.h"
#include "halvex/remote_config/hx_abtest.h"

namespace halvex {

class HXRemoteConfigManager : public HXModuleAbstract<HXRemoteConfigManager>, public HXRemoteValues {
 public:
  static constexpr std::string_view kTypeName = "HXRemoteConfigManager";
  static constexpr std::string_view kEventName = "RemoteConfig";
  static constexpr std::string_view kRemoteConfigKey = "HXRemoteConfig";
  static constexpr std::string_view kSettingsName = "HXRemoteConfigSettings";

  using ValueTable = std::map<std::string, HXValue, std::less<>>;

  // Copies the project's defaults (CustomDefaultValues of the settings asset) into the table and adds
  // the module's own switch, so getters work from the first moment the manager exists.
  HXRemoteConfigManager();

  HXModule* Parent() override { return HXCore::Instance(); }
  const std::optional<HXABTest>& CurrentABTest() const { return currentABTest_; }
  const ValueTable& ValuesDictionary() const { return values_; }

  void AddDefaultValue(std::string_view key, HXValue value);
  void OverrideDefaultValue(std::string_view key, HXValue value);
  void AddDefaultValues(const ValueTable& values);
  // The SDK's own registrations (module switches): silent when the key exists already.
  void AddDefaultIfAbsent(std::string_view key, HXValue value) override;

  // Null when the key is empty or has no entry (the latter logged as an error).
  const HXValue* GetValueByKey(std::string_view key) const;
  int GetIntValue(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  double GetDoubleValue(std::string_view key) const;
  bool GetBooleanValue(std::string_view key) const override;
  std::string GetStringValue(std::string_view key) const override;

  // The values of one merge of the cache, over the defaults: every key first goes back to its default
  // (so a value that left the cache, a matured test's, stops applying), then each value whose key has
  // a default and which fits that default's kind replaces it. Unknown keys are ignored; refused values
  // are logged.
  void ApplyRemoteValues(const std::vector<std::pair<std::string, HXValue>>& values);
  void SetCurrentABTest(std::optional<HXABTest> test) { currentABTest_ = std::move(test); }

  // A numeric reading for the SDK's own switches, silent when the key is absent.
  double NumberOr(std::string_view key, double fallback) const override;
  HXModule& ValuesModule() override { return *this; }

  // A fetching source reports that its work is done: the values are final for this run once every
  // source has, and the game settings copy them then.
  void ReportInitialized(bool success);
  // Without a fetching source, the table reports itself final (with failure, as offline) one frame after
  // it starts. Tests switch this off to play out a late or missing answer.
  bool reportWithoutSource = true;

  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeModule() override;

 private:
  engine::Routine ReportWithoutSource();
  const HXValue* Lookup(std::string_view key, std::string_view getter) const;

  HXModuleLog log_;
  ValueTable values_;
  // What each key reads before any merge: its registered default (or its override).
  ValueTable defaults_;
  std::optional<HXABTest> currentABTest_;
};

}  // namespace halvex
