#pragma once
// The table of remote values: every key the game or the SDK registered a default for, with its current
// value (fetched values over cached ones over defaults), and the A/B test the player is in. The typed
// getters convert with fixed rules and never fail: what does not convert reads as the getter's fallback
// and is logged.

#include <map>
#include <optional>
#include <set>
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
  // The key takes negative remote numbers although its default is not negative (an amount added or
  // taken away, a log level).
  void AllowNegative(std::string_view key) override { negativeAllowed_.emplace(key); }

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
  // are logged. Before this run has an answer (`answeredThisRun` false: the cache at start), the
  // switches that turn the fetch itself off keep their defaults: a fetch switched off by the cache
  // alone would never hear that it was switched on again.
  void ApplyRemoteValues(const std::vector<std::pair<std::string, HXValue>>& values,
                         bool answeredThisRun = true);
  // The switches of the modules a fetch goes through: the core, this manager and its fetching sources.
  std::vector<std::string> FetchSwitches() const;
  void SetCurrentABTest(std::optional<HXABTest> test) { currentABTest_ = std::move(test); }

  // The number a value stands for, as GetFloat and GetDoubleValue read it (and the value check
  // accepts it): a number as it is, a text by HXRemoteNumber's one reading; `reason` when it is none.
  static std::optional<double> ReadNumber(const HXValue& value, std::string& reason);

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
  std::set<std::string, std::less<>> negativeAllowed_;
  std::optional<HXABTest> currentABTest_;
};

}  // namespace halvex
