#pragma once
// What the module framework reads of the remote configuration: each module's on/off switch, the log
// switch and the core module's own remote keys. The remote-configuration module, built above core/,
// serves it; the framework knows only this interface (see HXFrameworkLinks).

#include <string>
#include <string_view>

#include "halvex/core/hx_value.h"

namespace halvex {

class HXModule;

class HXRemoteValues {
 public:
  // Registers `key` with `value` unless it has a default already; silent either way.
  virtual void AddDefaultIfAbsent(std::string_view key, HXValue value) = 0;
  // A numeric reading, silent when the key is absent.
  virtual double NumberOr(std::string_view key, double fallback) const = 0;
  virtual bool GetBooleanValue(std::string_view key) const = 0;
  virtual std::string GetStringValue(std::string_view key) const = 0;
  // The module that serves the values: its completion says they are final for this run.
  virtual HXModule& ValuesModule() = 0;

 protected:
  ~HXRemoteValues() = default;
};

}  // namespace halvex
