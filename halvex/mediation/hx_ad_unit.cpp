/*
 * Turns a remote text of colon-separated fields into an ad unit and gives ad formats their
 * printable names. ParseRemote strips spaces, checks the whole shape with one regular expression,
 * then cuts the text at the colons and converts each field. The later steps rely on that check and
 * do not validate the shape again.
 */
#include "halvex/mediation/hx_ad_unit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>
#include <vector>

#include "engine/log/log.h"

namespace halvex {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  // The unsigned parameter matters: toupper has undefined behaviour for a negative char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

// -1 and a warning for a number that does not parse (too long for an int, for instance).
std::optional<int> ParseNumber(std::string_view field, std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The end check refuses trailing characters: "12x" converts to 12 but stops early. Digits that
  // passed the pattern can fail only by overflow, as 99999999999 does.
  if (error == std::errc() && end == field.data() + field.size()) return value;
  engine::Log::Warning("[HX Mediation] Failed to parse value for ad unit {}. Error: {}", text,
                       error == std::errc::result_out_of_range ? "value out of range" : "not a number");
  return std::nullopt;
}

}  // namespace

std::string_view HXAdTypeName(HXAdType type) {
  switch (type) {
    case HXAdType::Interstitial:
      return "Interstitial";
    case HXAdType::Rewarded:
      return "Rewarded";
    case HXAdType::Banner:
      return "Banner";
    case HXAdType::MREC:
      return "MREC";
    case HXAdType::AppOpen:
      return "AppOpen";
    case HXAdType::CROSSPROMO:
      return "CROSSPROMO";
    case HXAdType::AUDIOADS:
      return "AUDIOADS";
    case HXAdType::INGAMEADS:
      return "INGAMEADS";
    case HXAdType::OFFLINE:
      return "OFFLINE";
    case HXAdType::SPONSORED:
      return "SPONSORED";
  }
  return "Unknown";
}

std::optional<HXAdUnit> HXAdUnit::ParseRemote(std::string_view raw) {
  std::string text;
  for (char c : raw)
    if (c != ' ') text.push_back(c);
  // The id may hold anything but a colon and the time-out is optional, so a match has exactly four
  // or five fields.
  static const std::regex kPattern("^(INT|BN|RV|MREC|APPOPEN):\\d+:(ANDROID|IOS|AMAZON):[^:]+(?::(\\d+))?$",
                                   std::regex::icase | std::regex::ECMAScript);
  if (!std::regex_match(text, kPattern)) return std::nullopt;
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  // The parts are views into `text`, which must stay unchanged while they are in use.
  // "bn:2:ios:ab" yields bn, 2 and ios here; ab has no colon after it and is added below the loop.
  for (size_t colon; (colon = rest.find(':')) != std::string_view::npos;) {
    parts.push_back(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
  }
  parts.push_back(rest);

  HXAdUnit unit;
  unit._remoteAdUnit = std::string(raw);
  const std::string type = Upper(parts[0]);
  if (type == "INT") unit.adType = HXAdType::Interstitial;
  if (type == "BN") unit.adType = HXAdType::Banner;
  if (type == "RV") unit.adType = HXAdType::Rewarded;
  if (type == "MREC") unit.adType = HXAdType::MREC;
  if (type == "APPOPEN") unit.adType = HXAdType::AppOpen;
  // A priority that does not fit a number reads as -1, as the time-out does, and is said once.
  unit.prio = ParseNumber(parts[1], text).value_or(-1);
  const std::string platform = Upper(parts[2]);
  unit.platform = platform == "IOS"      ? HXPlatform::IOS
                  : platform == "AMAZON" ? HXPlatform::Amazon
                                         : HXPlatform::Android;
  unit.unitId = std::string(parts[3]);
  // Four fields leave the default of -1, which HXMediationAd::Tick takes as no time limit.
  if (parts.size() > 4) unit.timeout = ParseNumber(parts[4], text).value_or(-1);
  return unit;
}

}  // namespace halvex
