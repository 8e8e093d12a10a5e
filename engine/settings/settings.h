#pragma once
// The player's settings: where the outside services are, the keys and tokens they need, and a few
// personal choices. Read from $XDG_CONFIG_HOME/arenhold/settings.json, each value overridable by an
// ARENHOLD_<NAME> environment variable. Everything is empty by default: a service without a host is
// offline, and no key or secret is ever written in the code.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Settings {
  // Base address of the publisher's web API (time, remote configuration, QA, attribution check,
  // connectivity probe), such as http://127.0.0.1:18080.
  std::string apiHost;
  // Full address of the plain-text time endpoint.
  std::string timeHost;
  // Base address of the geolocation service.
  std::string geolocationHost;
  // Secrets: registered with the log's masker the moment they are read.
  std::string apiKey;
  std::string signingSecret;
  std::string geolocationKey;
  std::string attributionAppToken;
  std::string attributionEventToken;
  // The game's page in the store.
  std::string storeUrl;
  // Identifiers of apps the installed-app query answers as installed (comma separated).
  std::string installedApps;
  std::string culture;
  std::string window;
  // The game services' account folder (default: cloud/ in the data folder); two data folders naming one
  // folder act as two devices of one account.
  std::string cloudDir;
  // How a sign-in that would ask the player ends: window, success, cancel or error.
  std::string signIn;
  // The local consent platform's answers for tests: its status ("unknown", "not_required", "required",
  // "obtained"), the purpose consents it reports as obtained ("1111111111"), a step that fails
  // ("update", "load", "show") and whether it has a form ("none" for no form).
  std::string consentStatus;
  std::string consentPurposes;
  std::string consentError;
  std::string consentForm;

  // How one setting is named in the file ("api_host") and in the environment ("ARENHOLD_API_HOST").
  struct Field {
    std::string_view jsonName;
    std::string_view envName;
    std::string Settings::*member;
    bool secret;
  };
  static const std::vector<Field>& Fields();

  // $XDG_CONFIG_HOME/arenhold/settings.json, or ~/.config/arenhold/settings.json.
  static std::filesystem::path DefaultFile();

  using Environment = std::function<std::optional<std::string>(std::string_view name)>;
  // The process environment.
  static Environment ProcessEnvironment();

  // Reads `file` (a missing file is no error: every value stays empty), then the environment over it.
  // Problems (unreadable file, not a JSON object, a value that is not a text, a file others may read)
  // are returned as warning lines, already logged; the settings still load as far as they can.
  // A settings file is a few hundred bytes; a larger one is not read.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;
  static Settings Load(const std::filesystem::path& file, const Environment& environment,
                       std::vector<std::string>* warnings = nullptr);

  // Registers every non-empty secret with the log's masker.
  void RegisterSecrets() const;
  // The installed-app list split at commas, blanks trimmed.
  std::vector<std::string> InstalledApps() const;
};

}  // namespace engine
