#pragma once
// What the QA console keeps between runs: the tester's API token in a file of its own under the config
// folder (0600, never in the preference store, which the driver and debug tools print whole), the
// chosen mode as a preference, and the service's last answer and the enabled variables as files in the
// data folder. A missing or unreadable variables file reads as "[]".

#include <filesystem>
#include <string>

#include "halvex/qa/hx_qa_mode.h"

namespace halvex {

class HXQAModePersistenceClient {
 public:
  static constexpr const char* kModeKey = "hx_qa_mode";
  static constexpr const char* kTokenFile = "hx_qa_token";
  static constexpr const char* kAllVariablesFile = "hx_qa_mode_remoteConfig.json";
  static constexpr const char* kEnabledVariablesFile = "hx_qa_mode_enabled_remoteConfig.json";
  static constexpr const char* kLogsFile = "hx_logs.txt";

  // $XDG_CONFIG_HOME/arenhold (or ~/.config/arenhold), where settings.json lives.
  static std::filesystem::path ConfigFolder();
  // The token file; tests and the driver point it elsewhere.
  static std::filesystem::path& TokenFileOverride();

  // The stored token; empty when there is none. The token is registered with the log's masker.
  static std::string GetApiToken();
  static bool SaveApiToken(const std::string& token);
  static HXQAMode GetQAMode();
  // `unknown` deletes the key.
  static void SaveQAMode(HXQAMode mode);
  static std::string GetAllVariables();
  static bool SaveAllVariables(const std::string& text);
  static std::string GetEnabledVariables();
  static bool SaveEnabledVariables(const std::string& text);
  // The data folder of this run (empty in memory-only tests: the files are then not kept).
  static std::filesystem::path DataFile(const char* name);
};

}  // namespace halvex
