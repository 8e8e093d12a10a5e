/*
 * Turns command-line text into usable values or a refusal. CultureProblem and TzOffsetProblem
 * return an empty string for a usable value and a message otherwise, while ParseSeed returns the
 * number itself or nullopt. The functions share no state, so they can be called in any order.
 */
#include "game/app/command_line_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/text/culture.h"

namespace game {
namespace {

constexpr int kEarliestOffset = -12 * 60;  // Baker Island
constexpr int kLatestOffset = 14 * 60;     // the Line Islands

std::string LanguageOf(std::string_view name) {
  // Cuts at the first separator, so "de_CH.UTF-8" gives "de"; without a separator find_first_of
  // returns npos and the whole name is kept.
  std::string language(name.substr(0, name.find_first_of("-_.@")));
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return language;
}

}  // namespace

std::string CultureProblem(std::string_view name) {
  if (name == "C" || name == "POSIX" || LanguageOf(name) == "invariant") return "";
  const std::string language = LanguageOf(name);
  // Culture::FromName turns anything that is not a locale name into the invariant culture, and keeps an
  // unknown language with the invariant separators: both would hide a typing error.
  const engine::Culture culture = engine::Culture::FromName(name);
  const auto known = engine::Culture::BuiltIn();
  const bool listed = std::any_of(known.begin(), known.end(), [&language](const engine::Culture& c) {
    return LanguageOf(c.name) == language;
  });
  if (culture.name.empty() || !listed) {
    return fmt::format("\"{}\" is not a culture the game knows; use a name such as en-US, de-DE or ko-KR",
                       name);
  }
  return "";
}

std::string TzOffsetProblem(int minutes) {
  if (minutes >= kEarliestOffset && minutes <= kLatestOffset) return "";
  return fmt::format("{} minutes is no time zone's offset; use {} to {} minutes east of UTC", minutes,
                     kEarliestOffset, kLatestOffset);
}

std::optional<uint64_t> ParseSeed(std::string_view text) {
  // all_of is true for an empty range, so empty text needs its own test.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only digits get this far, so what can still fail is the size: 18446744073709551616 is one
  // above the uint64_t maximum and gives nullopt.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace game
