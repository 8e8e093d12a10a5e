#include "game/content/scene_defaults.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/content_directory.h"
#include "engine/content/json_syntax.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

constexpr const char* kFile = "scene_defaults.json";

// One settable field of a manager: its name in the file and where it goes.
template <typename Target>
struct Field {
  const char* name;
  enum Kind { Bool, Float } kind;
  bool Target::*boolean = nullptr;
  float Target::*number = nullptr;
};

template <typename Target>
Field<Target> BoolField(const char* name, bool Target::*m) {
  return {name, Field<Target>::Bool, m, nullptr};
}
template <typename Target>
Field<Target> FloatField(const char* name, float Target::*m) {
  return {name, Field<Target>::Float, nullptr, m};
}

const std::vector<Field<GameConfig>>& ConfigFields() {
  static const std::vector<Field<GameConfig>> fields = {
      BoolField("useBalancing", &GameConfig::useBalancing),
      FloatField("parryWindowDuration", &GameConfig::parryWindowDuration),
      FloatField("parryStaminaPercentCost", &GameConfig::parryStaminaPercentCost),
      BoolField("enableDailyMissions", &GameConfig::enableDailyMissions),
      BoolField("useNewProgressionLoop", &GameConfig::useNewProgressionLoop),
      FloatField("windUpDuration", &GameConfig::windUpDuration),
      BoolField("inputTutorial", &GameConfig::inputTutorial),
      BoolField("resourceEvents", &GameConfig::resourceEvents),
  };
  return fields;
}

const std::vector<Field<GameManager>>& ManagerFields() {
  static const std::vector<Field<GameManager>> fields = {BoolField("isTest", &GameManager::isTest)};
  return fields;
}

template <typename Target>
std::string Check(const nlohmann::ordered_json& json, const char* section,
                  const std::vector<Field<Target>>& fields) {
  auto it = json.find(section);
  if (it == json.end()) return {};
  if (!it->is_object()) return fmt::format("\"{}\" is not an object", section);
  for (const auto& [name, value] : it->items()) {
    const Field<Target>* field = nullptr;
    for (const auto& f : fields) {
      if (name == f.name) field = &f;
    }
    if (field == nullptr) return fmt::format("\"{}.{}\" is not a known setting", section, name);
    const bool fits = field->kind == Field<Target>::Bool ? value.is_boolean() : value.is_number();
    if (!fits) return fmt::format("\"{}.{}\" has a value of the wrong kind", section, name);
  }
  return {};
}

template <typename Target>
void ApplyFields(const nlohmann::ordered_json& json, const char* section,
                 const std::vector<Field<Target>>& fields, Target& target) {
  auto it = json.find(section);
  if (it == json.end()) return;
  for (const auto& f : fields) {
    auto value = it->find(f.name);
    if (value == it->end()) continue;
    if (f.kind == Field<Target>::Bool) {
      target.*f.boolean = value->template get<bool>();
    } else {
      target.*f.number = value->template get<float>();
    }
  }
}

}  // namespace

std::optional<SceneDefaults> SceneDefaults::Load(std::string& error) {
  engine::ContentFile file = engine::ReadContentFile(kFile);
  if (!file.text) {
    error = file.error;
    return std::nullopt;
  }
  return Parse(*file.text, file.path.string(), error);
}

std::optional<SceneDefaults> SceneDefaults::Parse(std::string_view text, std::string_view path,
                                                  std::string& error) {
  auto json = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(text, nullptr, false));
  if (json->is_discarded() || !json->is_object()) {
    error = json->is_discarded() ? fmt::format("content file {}: {}", path, engine::JsonSyntaxError(text))
                                 : fmt::format("content file {} is not a JSON object", path);
    return std::nullopt;
  }
  std::string problem = Check(*json, "GameConfig", ConfigFields());
  if (problem.empty()) problem = Check(*json, "GameManager", ManagerFields());
  if (!problem.empty()) {
    error = fmt::format("content file {}: {}", path, problem);
    return std::nullopt;
  }
  SceneDefaults defaults;
  defaults.json_ = std::move(json);
  return defaults;
}

void SceneDefaults::Apply(GameConfig& config) const {
  ApplyFields(*json_, "GameConfig", ConfigFields(), config);
}

void SceneDefaults::Apply(GameManager& manager) const {
  ApplyFields(*json_, "GameManager", ManagerFields(), manager);
}

}  // namespace game
