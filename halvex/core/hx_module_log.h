#pragma once
// Log lines of one SDK module: "[HX " + event name + "] " before every line, normal lines and errors
// wrapped in the module's colour (errors in red), written only while the SDK's log switches allow it.
// Critical lines are always written.

#include <memory>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "halvex/core/hx_module_settings.h"

namespace halvex {

class HXModuleLog {
 public:
  HXModuleLog(std::string eventName, std::shared_ptr<const HXModuleSettings> settings)
      : eventName_(std::move(eventName)), settings_(std::move(settings)) {}

  void Log(std::string_view message) const;
  void LogError(std::string_view message) const;
  void LogWarning(std::string_view message) const;
  void LogCritical(std::string_view message) const;

  // The remote "HXLogLevel" is non-zero, or the module's own switch is on and the SDK's level is not None.
  bool Enabled() const;

  // The start and completion markers a module may write for tools: lines holding either are left out
  // of the log (critical ones excepted), as they would only repeat the life-cycle lines.
  static constexpr std::string_view kInitialisationStart = "InitialisationStart";
  static constexpr std::string_view kInitialisationComplete = "InitialisationComplete";
  static bool Suppressed(std::string_view message);

 private:
  // Every line of `message` gets the prefix (appended to `out`): a multi-line message stays readable in
  // a filtered log.
  void AppendPrefixed(std::string& out, std::string_view message) const;
  // The prefixed message, written at `level` from reused buffers.
  void Write(engine::LogLevel level, std::string_view message) const;
  // The same inside "<color=#RRGGBB>" … "</color>".
  void WriteColored(engine::LogLevel level, uint32_t color, std::string_view message) const;

  std::string eventName_;
  std::shared_ptr<const HXModuleSettings> settings_;
};

}  // namespace halvex
