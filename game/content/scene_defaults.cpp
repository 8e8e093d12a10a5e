/*
 * Reads the scenes' start values from JSON, checks them against a table of known settings, and
 * later copies them into the managers. Load reads the text and hands it to Parse, which keeps the
 * parsed JSON only if both sections pass Check; the Apply overloads then write the members present
 * into a GameConfig or a GameManager. Check and ApplyFields walk the same field tables, so a value
 * that reaches a manager has been tested for kind and range first. Apply therefore relies on Parse
 * having succeeded.
 */
#include "game/content/scene_defaults.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"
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
  // The kind decides which of the two member pointers is set; the other stays null and must not be
  // dereferenced.
  bool Target::*boolean = nullptr;
  float Target::*number = nullptr;
  // A number is above `above` and at most `atMost`: a zero or negative timing or cost breaks the fight
  // (a parry that never opens, a wind-up that is over before it is shown, parrying that gives stamina).
  double above = 0;
  // With both limits left at 0 no number fits, so a Float field needs a real upper limit;
  // FloatField makes the caller give both.
  double atMost = 0;
};

template <typename Target>
Field<Target> BoolField(const char* name, bool Target::*m) {
  return {name, Field<Target>::Bool, m, nullptr};
}
template <typename Target>
Field<Target> FloatField(const char* name, float Target::*m, double above, double atMost) {
  return {name, Field<Target>::Float, nullptr, m, above, atMost};
}

// Built on the first call and shared from then on. A new setting needs just one line here: Check
// then accepts its name and ApplyFields copies it.
const std::vector<Field<GameConfig>>& ConfigFields() {
  static const std::vector<Field<GameConfig>> fields = {
      BoolField("useBalancing", &GameConfig::useBalancing),
      FloatField("parryWindowDuration", &GameConfig::parryWindowDuration, 0, 10),
      FloatField("parryStaminaPercentCost", &GameConfig::parryStaminaPercentCost, 0, 100),
      BoolField("enableDailyMissions", &GameConfig::enableDailyMissions),
      BoolField("useNewProgressionLoop", &GameConfig::useNewProgressionLoop),
      FloatField("windUpDuration", &GameConfig::windUpDuration, 0, 10),
      BoolField("inputTutorial", &GameConfig::inputTutorial),
      BoolField("resourceEvents", &GameConfig::resourceEvents),
  };
  return fields;
}

const std::vector<Field<GameManager>>& ManagerFields() {
  static const std::vector<Field<GameManager>> fields = {BoolField("isTest", &GameManager::isTest)};
  return fields;
}

// Returns the first problem found, or an empty string when the section fits. A section that is
// absent is fine. The loop runs over the file's members rather than the table, so that a misspelt
// name is refused instead of silently having no effect.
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
    // Whole numbers count as numbers, so 3 fits a Float field, but 1 does not fit a Bool one.
    const bool fits = field->kind == Field<Target>::Bool ? value.is_boolean() : value.is_number();
    if (!fits) return fmt::format("\"{}.{}\" has a value of the wrong kind", section, name);
    if (field->kind == Field<Target>::Float) {
      const double number = value.template get<double>();
      // Compared as a double, before any narrowing to float: 1e39 is reported as itself, not as a
      // float overflow. The lower limit is exclusive and the upper inclusive, so with 0 and 10 a
      // value of 10 passes and 0 does not.
      if (!(number > field->above && number <= field->atMost)) {
        return fmt::format("\"{}.{}\" is {}, but must be above {} and at most {}", section, name, number,
                           field->above, field->atMost);
      }
    }
  }
  return {};
}

// Needs a section that Check has passed, since get throws on a value of another type. A setting
// the file leaves out keeps whatever the target already holds.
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

// Nothing is returned half valid: any refusal sets `error` and gives null. Unparsable text reports
// the parser's reason, while valid JSON such as a bare array is refused for not being an object.
std::optional<SceneDefaults> SceneDefaults::Parse(std::string_view text, std::string_view path,
                                                  std::string& error) {
  std::string refusal;
  std::optional<nlohmann::ordered_json> parsed =
      engine::ParseContentJson<nlohmann::ordered_json>(text, refusal);
  if (!parsed || !parsed->is_object()) {
    error = !parsed ? fmt::format("content file {}: {}", path, refusal)
                    : fmt::format("content file {} is not a JSON object", path);
    return std::nullopt;
  }
  auto json = std::make_shared<nlohmann::ordered_json>(std::move(*parsed));
  std::string problem = Check(*json, "GameConfig", ConfigFields());
  // Runs only if the first section was clean, so the message names one problem at a time.
  if (problem.empty()) problem = Check(*json, "GameManager", ManagerFields());
  if (!problem.empty()) {
    error = fmt::format("content file {}: {}", path, problem);
    return std::nullopt;
  }
  SceneDefaults defaults;
  defaults.json_ = std::move(json);
  return defaults;
}

// Needs an object that came from Load or Parse; a default-constructed one has a null json_.
void SceneDefaults::Apply(GameConfig& config) const {
  ApplyFields(*json_, "GameConfig", ConfigFields(), config);
}

void SceneDefaults::Apply(GameManager& manager) const {
  ApplyFields(*json_, "GameManager", ManagerFields(), manager);
}

}  // namespace game
