/*
 * Parses the translation table into one list of texts per language and rebuilds the shown texts
 * for the selected language. LanguageTableData loads and checks the file; LanguageManager starts
 * from its result, with the first column's texts as keys. Translate finds the row of each key and
 * takes that row's cell from the selected column.
 */
#include "game/presentation/language_manager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"
#include "engine/content/content_directory.h"
#include "engine/content/json_syntax.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/text/upper_case.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/title_manager.h"

namespace game {
namespace {

// The order is fixed: entry c is the cell name read from each row, belongs to languages[c] and
// fills Langs[c]. The first column supplies the keys, so KO has to stay in front.
constexpr const char* kColumns[] = {"KO", "EN", "JP", "CN", "RU", "ES", "FR", "UA", "VN", "PT"};

}  // namespace

// Until Translate runs, str holds the untranslated key texts.
LanguageManager::LanguageManager(const LanguageTableData& data)
    : Langs(data.Langs), OriginalStr(data.OriginalStr), str(data.OriginalStr) {
  languageManager = this;
}

LanguageManager::~LanguageManager() {
  // A manager built later may have taken over the pointer, and destroying the older one must leave
  // that in place.
  if (languageManager == this) languageManager = nullptr;
}

std::optional<LanguageTableData> LanguageTableData::Load(std::string& error) {
  const engine::ContentFile file = engine::ReadContentFile("LanguageTable.json");
  if (!file.text) {
    error = file.error;
    return std::nullopt;
  }
  return Parse(*file.text, file.path.string(), error);
}

// Checks each row before filling any column, because the columns are sized by the highest index
// and the filling loop relies on the types checked here.
std::optional<LanguageTableData> LanguageTableData::Parse(std::string_view text, std::string_view path,
                                                          std::string& error) {
  std::string problem;
  const std::optional<nlohmann::json> parsed = engine::ParseContentJson<nlohmann::json>(text, problem);
  auto fail = [&](std::string_view what) -> std::optional<LanguageTableData> {
    error = fmt::format("content file {}: {}", path, what);
    return std::nullopt;
  };
  if (!parsed) return fail(problem);
  const nlohmann::json& json = *parsed;
  if (!json.is_object()) return fail("the file must be an object with \"languages\" and \"rows\"");
  const auto languages = json.find("languages");
  if (languages == json.end() || !languages->is_array() || languages->size() != std::size(kColumns)) {
    return fail("\"languages\" must be an array of ten columns");
  }
  const auto rowList = json.find("rows");
  if (rowList == json.end() || !rowList->is_array()) return fail("\"rows\" must be an array");
  // Rows are addressed by index; a table far larger than its rows is a typing error, not a table.
  const size_t maxRows = std::max<size_t>(rowList->size() * 4, 1024);
  // One more than the highest index, not the count of row objects: indices 0 and 7 alone give 8
  // rows, with 1 to 6 left empty.
  size_t rows = 0;
  for (size_t r = 0; r < rowList->size(); ++r) {
    const auto& row = (*rowList)[r];
    if (!row.is_object()) return fail(fmt::format("rows[{}] must be an object", r));
    const auto index = row.find("index");
    // 300 row objects allow indices 0 to 1199; 10 allow 0 to 1023. The type test turns away
    // negatives and fractions before the value is read.
    if (index == row.end() || !index->is_number_unsigned() || index->get<uint64_t>() >= maxRows) {
      return fail(fmt::format("rows[{}].index must be a whole number from 0 to {}", r, maxRows - 1));
    }
    for (const char* column : kColumns) {
      const auto cell = row.find(column);
      if (cell != row.end() && !cell->is_string())
        return fail(fmt::format("rows[{}].{} must be a text", r, column));
    }
    rows = std::max(rows, static_cast<size_t>(index->get<uint64_t>()) + 1);
  }
  LanguageTableData data;
  std::vector<Lang>& Langs = data.Langs;
  Langs.assign(std::size(kColumns), Lang{});
  for (size_t c = 0; c < Langs.size(); ++c) {
    const auto& language = (*languages)[c];
    if (!language.is_object()) return fail(fmt::format("languages[{}] must be an object", c));
    // The value() calls below throw on a member of another type, so that is ruled out here; an
    // absent member gets its default.
    for (const char* member : {"lang", "langLocalize"}) {
      const auto found = language.find(member);
      if (found != language.end() && !found->is_string()) {
        return fail(fmt::format("languages[{}].{} must be a text", c, member));
      }
    }
    Langs[c].lang = language.value("lang", kColumns[c]);
    Langs[c].langLocalize = language.value("langLocalize", "");
    Langs[c].value.assign(rows, std::string());
  }
  for (const auto& row : *rowList) {
    const auto index = static_cast<size_t>(row["index"].get<uint64_t>());
    for (size_t c = 0; c < Langs.size(); ++c) {
      const auto cell = row.find(kColumns[c]);
      // An absent cell stays empty. When an index repeats, the later row replaces only the cells
      // it has.
      if (cell != row.end()) Langs[c].value[index] = cell->get<std::string>();
    }
  }
  data.OriginalStr = Langs[0].value;
  return data;
}

void LanguageManager::Start() {
  // Comes first so that str is already in the selected language when the title updates.
  Translate();
  const engine::Scene* scene = engine().activeScene();
  if (scene != nullptr && scene->name() == "Title") {
    if (TitleManager::instance != nullptr) TitleManager::instance->UpdateText();
  }
  // In the game scene the upgrade texts, the gacha screen and the stage names refresh from here once
  // those screens exist.
}

// Looks up OriginalStr rather than str, so it can run again after a change of language.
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
      // The first match wins: if rows 3 and 8 hold the same key text, both entries show row 3's
      // translation.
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
