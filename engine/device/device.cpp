/*
 * Turns names and locale strings into SystemLanguage values and back, and decides which addresses
 * may go to an opener. Language lookup tries the whole trimmed, lowercased text against the name
 * table first and only then takes it apart as a locale, with a further look at the subtags for
 * Chinese. The address side is a silent check and a wrapper that logs the refusal, which an
 * OpenUrl runs before it acts. No state is kept between calls.
 */
#include "engine/device/device.h"

#include <array>
#include <utility>

#include "engine/log/log.h"

namespace engine {
namespace {

// Serves both directions of the mapping. A new enumerator needs a row here and a larger array
// size, or ToString answers "Unknown" for it; names must differ by more than case.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 15> kNames = {{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Italian, "Italian"},
}};

// ISO 639-1 codes of the languages we ship; Chinese is settled by region or script below.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 12> kCodes = {{
    {"en", SystemLanguage::English},
    {"ko", SystemLanguage::Korean},
    {"ja", SystemLanguage::Japanese},
    {"zh", SystemLanguage::Chinese},
    {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},
    {"fr", SystemLanguage::French},
    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
    {"pt", SystemLanguage::Portuguese},
    {"de", SystemLanguage::German},
    {"it", SystemLanguage::Italian},
}};

// Changes ASCII letters only, so the result does not depend on the process locale and UTF-8 bytes
// pass through unchanged.
std::string Lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view Trim(std::string_view text) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// Expects lowercase subtags. The first tag that decides wins, so "hant-cn" is Traditional although
// "cn" alone means Simplified; a tag that decides nothing is skipped.
SystemLanguage ChineseVariant(std::string_view subtags) {
  // Subtags after the language, e.g. "cn", "hant_tw", "hans-sg".
  while (!subtags.empty()) {
    const size_t end = subtags.find_first_of("_-");
    const std::string_view tag = subtags.substr(0, end);
    if (tag == "cn" || tag == "sg" || tag == "my" || tag == "hans") return SystemLanguage::ChineseSimplified;
    if (tag == "tw" || tag == "hk" || tag == "mo" || tag == "hant") return SystemLanguage::ChineseTraditional;
    if (end == std::string_view::npos) break;
    subtags.remove_prefix(end + 1);
  }
  return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromName(std::string_view name) {
  const std::string lower = Lowercase(Trim(name));
  for (const auto& [language, english] : kNames) {
    if (lower == Lowercase(english)) return language;
  }
  // A locale: language[_REGION][.encoding][@modifier], or a tag with '-' separators.
  std::string_view code = lower;
  // Must come before the split: with the encoding left on, "zh_cn.utf-8" would yield the tag
  // "cn.utf" and miss Simplified. Without '.' or '@' the search gives npos and the whole text
  // stays.
  code = code.substr(0, code.find_first_of(".@"));
  const size_t split = code.find_first_of("_-");
  const std::string_view language_code = code.substr(0, split);
  const std::string_view subtags =
      split == std::string_view::npos ? std::string_view() : code.substr(split + 1);
  for (const auto& [iso, language] : kCodes) {
    if (language_code != iso) continue;
    return language == SystemLanguage::Chinese ? ChineseVariant(subtags) : language;
  }
  return SystemLanguage::Unknown;
}

std::string_view ToString(SystemLanguage language) {
  for (const auto& [value, english] : kNames) {
    if (value == language) return english;
  }
  return "Unknown";
}

bool Device::IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > 4096) return false;
  // Addresses arrive percent-encoded; a raw space or control character means it was built by mistake or
  // by someone hoping to smuggle an extra argument to the opener.
  for (const char c : url) {
    // Where char is signed, UTF-8 bytes are negative and would fall under the 0x20 limit; as
    // unsigned, 0xC3 is 195 and passes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Lowercase(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    // The size test guards rest[2]. A bare "//" is too short, and a third slash, as in "///etc",
    // means the host is empty.
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
  }
  if (scheme == "mailto") return !rest.empty();
  return false;
}

bool Device::AcceptUrl(std::string_view url) {
  if (IsOpenableUrl(url)) return true;
  // Show the start of what was refused, with control characters masked so it cannot forge log lines.
  std::string shown(url.substr(0, 120));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  Log::Warning("[DEVICE] Refused to open address \"{}\": only http, https and mailto are opened", shown);
  return false;
}

}  // namespace engine
