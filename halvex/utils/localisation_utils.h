#pragma once
// The player's country and region for consent decisions: asked of the geolocation service configured
// in the settings (the dev server answers it), and the country lists that say which privacy law applies.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Http;
}

namespace halvex {

struct LocationRecord {
  std::string countryCode;  // two letters, upper case
  std::string regionCode;
};

struct LocalisationUtils {
  // Asks the service and calls back on the main thread with the record, or nullopt when no service is
  // configured, the request fails or the answer does not read. Answers the request id (0: not sent).
  static uint64_t GetLocalisationCode(engine::Http& http,
                                      std::function<void(std::optional<LocationRecord>)> callback);
  // The address asked (without the service, empty); exposed so tests can check what goes out.
  static std::string RequestAddress();
  // The answer's text as a record; nullopt when it is not a JSON object with a text "country_code".
  static std::optional<LocationRecord> ParseAnswer(std::string_view body);

  // The 27 countries of the European Union, the United Kingdom, and Iceland, Liechtenstein and Norway,
  // where the regulation applies as well.
  static bool isGDPRApplied(const LocationRecord& location);
  // The GDPR list plus Liechtenstein, Norway, Iceland and Switzerland.
  static bool isEEA(const LocationRecord& location);
};

}  // namespace halvex
