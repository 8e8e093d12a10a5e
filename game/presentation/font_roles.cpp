/*
 * Reads the family name for each font role out of JSON and answers lookups by role. Load fetches
 * the file and hands its text to Parse, which checks it and fills the map that Family searches.
 * Loading is all or nothing: the first problem found fills `error` and no object is returned.
 */
#include "game/presentation/font_roles.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"
#include "engine/content/content_directory.h"
#include "engine/content/json_syntax.h"

namespace game {

std::optional<FontRoles> FontRoles::Load(std::string& error) {
  const engine::ContentFile file = engine::ReadContentFile("fonts.json");
  if (!file.text) {
    error = file.error;
    return std::nullopt;
  }
  return Parse(*file.text, file.path.string(), error);
}

std::optional<FontRoles> FontRoles::Parse(std::string_view text, std::string_view path, std::string& error) {
  std::string problem;
  const std::optional<nlohmann::json> parsed = engine::ParseContentJson<nlohmann::json>(text, problem);
  if (!parsed) {
    error = fmt::format("content file {}: {}", path, problem);
    return std::nullopt;
  }
  const nlohmann::json& json = *parsed;
  // The order of the tests matters: indexing a const JSON object with an absent key is undefined,
  // so contains comes first.
  if (!json.is_object() || !json.contains("fonts") || !json["fonts"].is_object()) {
    error = fmt::format("content file {}: needs a \"fonts\" object", path);
    return std::nullopt;
  }
  FontRoles roles;
  for (std::string_view role : kRoles) {
    const auto it = json["fonts"].find(std::string(role));
    if (it == json["fonts"].end() || !it->is_string() || it->get<std::string>().empty()) {
      error = fmt::format("content file {}: no family for the font role \"{}\"", path, role);
      return std::nullopt;
    }
    roles.roles_.emplace(std::string(role), it->get<std::string>());
  }
  return roles;
}

const std::string& FontRoles::Family(std::string_view role) const {
  // Static, so the reference returned for an unknown role stays valid after the call.
  static const std::string kNone;
  const auto it = roles_.find(role);
  return it != roles_.end() ? it->second : kNone;
}

}  // namespace game
