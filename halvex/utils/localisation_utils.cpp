/*
 * Turns a geolocation answer into a location record and decides from its country code which
 * privacy rules apply. GetLocalisationCode takes the address from RequestAddress, sends the
 * request and passes a successful body through ParseAnswer to the callback. An empty address
 * stands for an unconfigured service and nullopt for each kind of failure, so a caller has one
 * case to handle.
 */
#include "halvex/utils/localisation_utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"
#include "engine/log/log.h"
#include "engine/net/http.h"
#include "platform/platform.h"

namespace halvex {
namespace {

// Codes are upper case because lookups are. Keep the size equal to the number of codes: a larger
// one would leave empty entries that match an empty country code.
constexpr std::array<std::string_view, 31> kGdprCountries = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB", "IS", "LI", "NO"};

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required, as toupper is undefined for negative values.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Percent-encodes byte by byte, so a slash (0x2F) becomes %2F and a UTF-8 letter becomes several
// groups.
std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string LocalisationUtils::RequestAddress() {
  const platform::Platform* p = platform::Platform::Current();
  if (p == nullptr || p->settings().geolocationHost.empty()) return {};
  std::string base = p->settings().geolocationHost;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/v1/geolocation?access_key=" + UrlEncode(p->settings().geolocationKey);
}

std::optional<LocationRecord> LocalisationUtils::ParseAnswer(std::string_view body) {
  // An answer of a few members; anything far larger or deeper is not one.
  std::string refusal;
  const std::optional<nlohmann::json> parsed =
      engine::ParseCappedJson<nlohmann::json>(body, {64 * 1024}, refusal);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& json = *parsed;
  auto country = json.find("country_code");
  if (country == json.end() || !country->is_string()) return std::nullopt;
  LocationRecord record;
  record.countryCode = Upper(country->get<std::string>());
  // The region is optional: when missing or not a text it stays empty and the record still counts.
  if (auto region = json.find("region_code"); region != json.end() && region->is_string()) {
    record.regionCode = Upper(region->get<std::string>());
  }
  return record;
}

uint64_t LocalisationUtils::GetLocalisationCode(engine::Http& http,
                                                std::function<void(std::optional<LocationRecord>)> callback) {
  const std::string address = RequestAddress();
  if (address.empty()) {
    engine::Log::Warning("[HX] No geolocation service is configured: the location is unknown");
    // Here the callback runs before this method returns, so a caller cannot rely on having the
    // request id by then.
    if (callback) callback(std::nullopt);
    return 0;
  }
  engine::HttpRequest request;
  request.url = address;
  // The callback is moved into the handler, which must own it because the answer may come after
  // this method has returned.
  return http.Send(
      std::move(request), [callback = std::move(callback)](const engine::HttpResponse& response) {
        std::optional<LocationRecord> record;
        if (response.result == engine::HttpResult::Success) record = ParseAnswer(response.body);
        if (!record) {
          engine::Log::Warning(
              "[HX] The geolocation request failed: {}",
              response.result == engine::HttpResult::Success ? "unreadable answer" : response.error);
        }
        if (callback) callback(record);
      });
}

bool LocalisationUtils::isGDPRApplied(const LocationRecord& location) {
  const std::string code = Upper(location.countryCode);
  return std::find(kGdprCountries.begin(), kGdprCountries.end(), code) != kGdprCountries.end();
}

bool LocalisationUtils::isEEA(const LocationRecord& location) {
  const std::string code = Upper(location.countryCode);
  // Switzerland is what this adds to the GDPR list; the United Kingdom counts here through that
  // list.
  return isGDPRApplied(location) || code == "LI" || code == "NO" || code == "IS" || code == "CH";
}

}  // namespace halvex
