#pragma once
// The start values the scenes give their managers (content/scene_defaults.json): the settings that have
// no default of their own before the remote configuration arrives, and the development switches.
// Loaded once per run; a missing or malformed file stops start-up with a message naming it.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class GameConfig;
class GameManager;

class SceneDefaults {
 public:
  // Null and `error` set when the file is missing, not JSON, or holds a value of the wrong kind or out
  // of its range.
  static std::optional<SceneDefaults> Load(std::string& error);
  // The same from the file's text; `path` names it in the error.
  static std::optional<SceneDefaults> Parse(std::string_view text, std::string_view path, std::string& error);

  void Apply(GameConfig& config) const;
  void Apply(GameManager& manager) const;

 private:
  // Shared and behind a pointer so that the many files which hold the defaults need not read the JSON
  // library's header; the parsed file never changes after Parse.
  std::shared_ptr<const nlohmann::ordered_json> json_;
};

}  // namespace game
