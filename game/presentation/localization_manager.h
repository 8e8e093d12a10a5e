#pragma once
// Every visible word by key, in the player's language: the table of the "Localization" resource (a key
// and ten texts per line), rebuilt on every scene load and language change, and the labels below the
// scene's GameHolder filled from it. Lives for the whole run; a later copy destroys itself.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/core/data_ctrl.h"

namespace engine {
class Scene;
}

namespace game {

class LocalizedTextView;

// One row of the table: the texts in the column order KO, EN, JP, CN, RU, ES, FR, UA, VN, PT.
struct TextData {
  std::array<std::string, 10> texts;
  const std::string& Column(GameLanguage language) const { return texts[static_cast<size_t>(language)]; }
};

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using LocalizationTable = std::unordered_map<std::string, TextData, StringHash, std::equal_to<>>;

class LocalizationManager : public engine::Behaviour {
 public:
  static inline LocalizationManager* Instance = nullptr;
  static constexpr std::string_view kResource = "Localization.csv";

  ~LocalizationManager() override;

  // The font pairs (plain, rich) by script; scene settings, named after the game's fonts.
  std::string mapleStoryFont = "mapleStoryFont", mapleStoryTmpFont = "mapleStoryTmpFont";
  std::string japaneseFont = "japaneseFont", japaneseTmpFont = "japaneseTmpFont";
  std::string chineseFont = "chineseFont", chineseTmpFont = "chineseTmpFont";
  std::string russianUkrainianFont = "russianUkrainianFont",
              russianUkrainianTmpFont = "russianUkrainianTmpFont";
  std::string boosterFont = "boosterFont", boosterTmpFont = "boosterTmpFont";

  void Awake() override;
  void Inspect(engine::Inspector& inspector) const override;

  // The text of `id` in the current language; empty for an unknown id or an empty cell (no fallback).
  const std::string& GetLocalizedText(std::string_view id);
  // The same on the run's instance; empty when no localization is running.
  static const std::string& Text(std::string_view id);
  // The player picked language `index`: the table is rebuilt and the labels filled in it.
  void LanguageChanged(int index);
  GameLanguage currentLanguage() const { return currentLanguage_; }
  bool initialized() const { return initialized_; }

  // The fonts of a language: the plain one and the rich one.
  const std::string& PlainFont(GameFontFamily family) const;
  const std::string& RichFont(GameFontFamily family) const;

  // Reads the resource's text into `table` by the resource's rules: line feeds only, the header skipped,
  // "\n" turned into a line break, cells split on ';', the first row of a key kept.
  static void Parse(std::string_view text, LocalizationTable& table);
  // A saved index outside the ten languages reads as English.
  static GameLanguage LanguageOfIndex(int index);

 private:
  void BuildTable();
  void FillLabels();
  void RefreshScreenTexts();
  void OnSceneLoaded();
  void OnTextRequested(LocalizedTextView& label);

  LocalizationTable table_;
  GameLanguage currentLanguage_ = GameLanguage::English;
  std::vector<LocalizedTextView*> labels_;
  bool initialized_ = false;
  // The text table could not be read at all (missing, empty, header only, no line feeds): every key
  // then shows as itself, so the screens stay usable and say what is missing.
  bool tableUnusable_ = false;
};

}  // namespace game
