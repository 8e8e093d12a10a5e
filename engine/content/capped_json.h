#pragma once
// Every JSON text from outside the program (a save copy, settings, content a designer edited, an answer
// of a server) is read through this: its size and its nesting are capped before a value is built, so a
// document nested a hundred thousand deep is refused in one line instead of overflowing the stack of
// whatever walks, copies or prints it later.

#include <fmt/format.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/json_syntax.h"

namespace engine {

struct JsonCaps {
  size_t maxBytes;
  // Containers inside containers; every file of ours stays under ten.
  int maxDepth = 64;
  // A member whose text names its object ("key" in a save copy): the error names that object.
  std::string_view nameMember = {};
};

// The value of `text` (nlohmann::json or ordered_json), or nothing with `error`: "it is larger than the
// M bytes accepted (N bytes)", "\"gold\" is nested deeper than 64 levels" (naming the innermost member, or
// the object's name), "it is not JSON: ..." with the parser's words.
template <class Json>
std::optional<Json> ParseCappedJson(std::string_view text, const JsonCaps& caps, std::string& error) {
  if (text.size() > caps.maxBytes) {
    error = fmt::format("it is larger than the {} bytes accepted ({} bytes)", caps.maxBytes, text.size());
    return std::nullopt;
  }
  using Event = typename Json::parse_event_t;
  // Per level of nesting: the member being read and the object's name, for the message.
  std::vector<std::string> members(1), names(1);
  bool tooDeep = false;
  std::string where;
  const typename Json::parser_callback_t check = [&](int depth, Event event, Json& parsed) {
    if (tooDeep) return false;
    const auto level = static_cast<size_t>(depth);
    if (event == Event::object_start || event == Event::array_start) {
      if (depth >= caps.maxDepth) {
        tooDeep = true;
        for (size_t i = names.size(); i-- > 0 && where.empty();)
          if (!names[i].empty()) where = names[i];
        for (size_t i = members.size(); i-- > 0 && where.empty();)
          if (!members[i].empty()) where = members[i];
        return false;
      }
      members.resize(level + 2);
      names.resize(level + 2);
      members[level + 1].clear();
      names[level + 1].clear();
    } else if (event == Event::key && level < members.size()) {
      members[level] = parsed.template get_ref<const std::string&>();
    } else if (event == Event::value && !caps.nameMember.empty() && level < names.size() &&
               parsed.is_string() && members[level] == caps.nameMember) {
      names[level] = parsed.template get_ref<const std::string&>();
    }
    return true;
  };
  Json json;
  try {
    json = Json::parse(text.begin(), text.end(), check, /*allow_exceptions=*/true);
  } catch (const typename Json::exception& e) {
    if (!tooDeep) {
      std::string what = e.what();
      if (const size_t colon = what.find("]: "); colon != std::string::npos) what.erase(0, colon + 3);
      error = "it is not JSON: " + what;
      return std::nullopt;
    }
  }
  if (tooDeep) {
    error = where.empty() ? fmt::format("it is nested deeper than {} levels", caps.maxDepth)
                          : fmt::format("\"{}\" is nested deeper than {} levels", where, caps.maxDepth);
    return std::nullopt;
  }
  return json;
}

// Content files (balancing, items, animations, scene defaults, ...): far smaller than this; a text that
// is not JSON is described by the line and column of its first fault.
inline constexpr size_t kMaxContentBytes = 4 * 1024 * 1024;

template <class Json>
std::optional<Json> ParseContentJson(std::string_view text, std::string& problem) {
  std::optional<Json> json = ParseCappedJson<Json>(text, {kMaxContentBytes}, problem);
  if (!json && problem.starts_with("it is not JSON")) problem = JsonSyntaxError(text);
  return json;
}

}  // namespace engine
