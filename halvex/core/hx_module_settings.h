#pragma once
// The settings asset of an SDK module: a JSON file in content/halvex/ named "HX" + module + "Settings",
// read once per run and shared. Every asset carries the module's info, its log colour and log switch;
// the module reads its own further members from `json`.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

struct HXModuleInfo {
  std::string Id, Name, Version, LogColor, PackageUrl;
  bool HasIssue = false, IsDeprecated = false, IsBeta = false;
  std::vector<std::string> Plugins, Dependencies;
};

struct HXModuleSettings {
  HXModuleInfo moduleInfo;
  uint32_t logColor = 0xFFFFFF;  // red, green, blue
  bool logEnabled = true;
  nlohmann::ordered_json json;

  // The asset `name` ("HXRemoteConfigSettings"), loaded on first use under a lock; null (and one error
  // line naming the file) when the file is missing or is not a JSON object.
  static std::shared_ptr<const HXModuleSettings> Load(std::string_view name);
  // The same from a file's text, uncached; `path` names it in the error line.
  static std::shared_ptr<const HXModuleSettings> Parse(std::string_view text, std::string_view path);
  // Forgets every loaded asset, so a test that changes the content folder reads the files again.
  static void ClearCache();
};

enum class LogLevel { None = 0, Verbose = 1 };

// The main settings (HXMainSettings): the log level of the whole SDK and the publisher's API key, which
// comes from the player's settings file or the environment, never from a shipped file.
struct HXMainSettings {
  LogLevel logLevel = LogLevel::Verbose;
  static const HXMainSettings& Get();
};

}  // namespace halvex
