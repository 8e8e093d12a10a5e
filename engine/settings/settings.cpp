/*
 * Builds a Settings value from a JSON file and then from an environment lookup, both walking one
 * table that ties each text member to its two names. The later source wins, even with an empty
 * value. Trouble with the file becomes a warning and loading goes on with what is left. Secrets
 * are registered with the log after both sources, so it is the final values that are handed over.
 */
#include "engine/settings/settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/capped_json.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// The line is passed as an argument of "{}" so that braces in a file name are not taken for
// placeholders. Logging comes first because push_back moves the line away.
void Warn(std::vector<std::string>* warnings, std::string line) {
  Log::Warning("{}", line);
  if (warnings != nullptr) warnings->push_back(std::move(line));
}

// The casts matter: std::isspace is undefined for negative values, which bytes above 127 become
// where char is signed.
std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

// Built on the first call and shared afterwards. A new setting needs a row here to be loaded at
// all; the last column marks it as a secret for RegisterSecrets. The member pointer lets one loop
// write to whichever Settings it is given.
const std::vector<Settings::Field>& Settings::Fields() {
  static const std::vector<Field> fields = {
      {"api_host", "ARENHOLD_API_HOST", &Settings::apiHost, false},
      {"time_host", "ARENHOLD_TIME_HOST", &Settings::timeHost, false},
      {"geolocation_host", "ARENHOLD_GEOLOCATION_HOST", &Settings::geolocationHost, false},
      {"api_key", "ARENHOLD_API_KEY", &Settings::apiKey, true},
      {"signing_secret", "ARENHOLD_SIGNING_SECRET", &Settings::signingSecret, true},
      {"geolocation_key", "ARENHOLD_GEOLOCATION_KEY", &Settings::geolocationKey, true},
      {"attribution_app_token", "ARENHOLD_ATTRIBUTION_APP_TOKEN", &Settings::attributionAppToken, true},
      {"attribution_event_token", "ARENHOLD_ATTRIBUTION_EVENT_TOKEN", &Settings::attributionEventToken, true},
      {"store_url", "ARENHOLD_STORE_URL", &Settings::storeUrl, false},
      {"installed_apps", "ARENHOLD_INSTALLED_APPS", &Settings::installedApps, false},
      {"culture", "ARENHOLD_CULTURE", &Settings::culture, false},
      {"window", "ARENHOLD_WINDOW", &Settings::window, false},
      {"cloud_dir", "ARENHOLD_CLOUD_DIR", &Settings::cloudDir, false},
      {"sign_in", "ARENHOLD_SIGN_IN", &Settings::signIn, false},
      {"consent_status", "ARENHOLD_CONSENT_STATUS", &Settings::consentStatus, false},
      {"consent_purposes", "ARENHOLD_CONSENT_PURPOSES", &Settings::consentPurposes, false},
      {"consent_error", "ARENHOLD_CONSENT_ERROR", &Settings::consentError, false},
      {"consent_form", "ARENHOLD_CONSENT_FORM", &Settings::consentForm, false},
  };
  return fields;
}

std::filesystem::path Settings::DefaultFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An empty or relative XDG_CONFIG_HOME is passed over in favour of HOME. With neither usable,
  // the path starts at the working directory.
  if (config != nullptr && config[0] == '/')
    return std::filesystem::path(config) / "arenhold" / "settings.json";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "arenhold" / "settings.json";
}

Settings::Environment Settings::ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise, hence the copy. A
    // variable set to nothing comes back as an empty string, not as nullopt, and so blanks the
    // file's value in Load.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

Settings Settings::Load(const std::filesystem::path& file, const Environment& environment,
                        std::vector<std::string>* warnings) {
  Settings settings;
  struct stat info {};
  if (!file.empty() && ::stat(file.c_str(), &info) == 0) {
    // Keys and secrets sit in this file: anyone else on the machine who can read it can use them.
    if ((info.st_mode & (S_IRGRP | S_IROTH | S_IWGRP | S_IWOTH)) != 0) {
      Warn(warnings, fmt::format("[SETTINGS] {} can be read or changed by other users; run: chmod 600 {}",
                                 file.string(), file.string()));
    }
    std::ifstream in(file, std::ios::binary);
    // Read no further than the cap: a settings file is a few hundred bytes.
    std::string text(kMaxFileBytes + 1, '\0');
    // Asks for one byte more than the cap, so a larger file gives 1048577 characters against the
    // 1048576 passed to the parser. A shorter file ends the read early and sets failbit, which is
    // normal: gcount gives the true length, and the check below asks only for bad().
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    std::string refusal;
    const std::optional<nlohmann::json> parsed =
        engine::ParseCappedJson<nlohmann::json>(text, {kMaxFileBytes}, refusal);
    if (in.bad() || !parsed || !parsed->is_object()) {
      // Text such as [1] parses but is no object, so there is no refusal to quote; a failed parse
      // adds its reason in brackets.
      Warn(warnings, fmt::format("[SETTINGS] {} is not a JSON object{}; its values are ignored",
                                 file.string(), parsed ? "" : " (" + refusal + ")"));
    } else {
      const nlohmann::json& json = *parsed;
      for (const Field& field : Fields()) {
        auto it = json.find(std::string(field.jsonName));
        // A null counts as absent and draws no warning, unlike a number or a list.
        if (it == json.end() || it->is_null()) continue;
        if (!it->is_string()) {
          Warn(warnings, fmt::format("[SETTINGS] {} in {} must be a text; it is ignored", field.jsonName,
                                     file.string()));
          continue;
        }
        settings.*field.member = Trim(it->get<std::string>());
      }
    }
  }
  // Calling an empty std::function throws, so an empty one stands for no environment.
  if (environment) {
    for (const Field& field : Fields()) {
      if (auto value = environment(field.envName)) settings.*field.member = Trim(*value);
    }
  }
  settings.RegisterSecrets();
  return settings;
}

// Takes the values as they stand at the call; a secret assigned later needs another call.
void Settings::RegisterSecrets() const {
  for (const Field& field : Fields()) {
    if (field.secret) Log::AddSecret(this->*field.member);
  }
}

std::vector<std::string> Settings::InstalledApps() const {
  std::vector<std::string> apps;
  std::string_view rest = installedApps;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    // Without a further comma, substr takes the whole rest and the loop stops below. For "a, ,b"
    // the items are "a", a blank that trims to nothing and is left out, and "b". Order and
    // duplicates are kept.
    std::string app = Trim(rest.substr(0, comma));
    if (!app.empty()) apps.push_back(std::move(app));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return apps;
}

}  // namespace engine
