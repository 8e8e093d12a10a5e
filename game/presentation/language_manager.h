#pragma once
// The older table of texts by row index, one column per language with the Korean texts as row keys.
// Translated into the saved language when the scene starts; other screens read `str[row]`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace game {

struct Lang {
  std::string lang;          // the column's language code ("KO")
  std::string langLocalize;  // the language's own name ("한국어")
  std::vector<std::string> value;
};

// The table as shipped in content/LanguageTable.json.
struct LanguageTableData {
  std::vector<Lang> Langs;
  std::vector<std::string> OriginalStr;
  // Null with `error` naming the file when it is missing or malformed.
  static std::optional<LanguageTableData> Load(std::string& error);
  // The same from the file's text; `path` names it in the error.
  static std::optional<LanguageTableData> Parse(std::string_view text, std::string_view path,
                                                std::string& error);
};

class LanguageManager : public engine::Behaviour {
 public:
  static inline LanguageManager* languageManager = nullptr;

  explicit LanguageManager(const LanguageTableData& data);
  ~LanguageManager() override;

  std::vector<Lang> Langs;               // KO first, in the order of the game's languages
  std::vector<std::string> OriginalStr;  // the Korean text of each row
  std::vector<std::string> str;          // each row in the current language

  void Start() override;
  void Translate();
  void Inspect(engine::Inspector& inspector) const override;
};

}  // namespace game
