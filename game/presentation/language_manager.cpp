#include "game/presentation/language_manager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/content/content_directory.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/text/upper_case.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/title_manager.h"

namespace game {
namespace {

constexpr const char* kColumns[] = {"KO", "EN", "JP", "CN", "RU", "ES", "FR", "UA", "VN", "PT"};

}  // namespace

LanguageManager::LanguageManager(const LanguageTableData& data)
    : Langs(data.Langs), OriginalStr(data.OriginalStr), str(data.OriginalStr) {
  languageManager = this;
}

LanguageManager::~LanguageManager() {
  if (languageManager == this) languageManager = nullptr;
}

std::optional<LanguageTableData> LanguageTableData::Load(std::string& error) {
  const engine::ContentFile file = engine::ReadContentFile("LanguageTable.json");
  if (!file.text) {
    error = file.error;
    return std::nullopt;
  }
  const auto json = nlohmann::json::parse(*file.text, nullptr, false);
  auto fail = [&](std::string_view what) -> std::optional<LanguageTableData> {
    error = fmt::format("content file {}: {}", file.path.string(), what);
    return std::nullopt;
  };
  if (!json.is_object() || !json.contains("languages") || !json["languages"].is_array() ||
      json["languages"].size() != std::size(kColumns) || !json.contains("rows") || !json["rows"].is_array()) {
    return fail("needs \"languages\" (ten columns) and \"rows\"");
  }
  size_t rows = 0;
  for (const auto& row : json["rows"]) {
    if (!row.is_object() || !row.contains("index") || !row["index"].is_number_unsigned()) {
      return fail("every row needs an \"index\"");
    }
    rows = std::max(rows, row["index"].get<size_t>() + 1);
  }
  LanguageTableData data;
  std::vector<Lang>& Langs = data.Langs;
  Langs.assign(std::size(kColumns), Lang{});
  for (size_t c = 0; c < Langs.size(); ++c) {
    const auto& language = json["languages"][c];
    Langs[c].lang = language.value("lang", kColumns[c]);
    Langs[c].langLocalize = language.value("langLocalize", "");
    Langs[c].value.assign(rows, std::string());
  }
  for (const auto& row : json["rows"]) {
    const size_t index = row["index"].get<size_t>();
    for (size_t c = 0; c < Langs.size(); ++c) {
      const auto cell = row.find(kColumns[c]);
      if (cell != row.end() && cell->is_string()) Langs[c].value[index] = cell->get<std::string>();
    }
  }
  data.OriginalStr = Langs[0].value;
  return data;
}

void LanguageManager::Start() {
  Translate();
  const engine::Scene* scene = engine().activeScene();
  if (scene != nullptr && scene->name() == "Title") {
    if (TitleManager::instance != nullptr) TitleManager::instance->UpdateText();
  }
  // In the game scene the upgrade texts, the gacha screen and the stage names refresh from here once
  // those screens exist.
}

void LanguageManager::Translate() {
  if (Langs.empty()) return;
  const auto column = static_cast<size_t>(LocalizationManager::LanguageOfIndex(DataCtrl::LanguageId));
  // Hangul has no case; the comparison ignores case for the Latin texts a row key may hold.
  std::vector<std::string> korean;
  korean.reserve(Langs[0].value.size());
  for (const std::string& text : Langs[0].value) korean.push_back(engine::ToUpperCase(text));
  str.assign(OriginalStr.size(), std::string());
  for (size_t i = 0; i < OriginalStr.size(); ++i) {
    const std::string wanted = engine::ToUpperCase(OriginalStr[i]);
    for (size_t row = 0; row < korean.size(); ++row) {
      if (korean[row] == wanted) {
        str[i] = Langs[column].value[row];
        break;
      }
    }
  }
}

void LanguageManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("rows", str.size());
  inspector.Field("columns", Langs.size());
}

}  // namespace game
