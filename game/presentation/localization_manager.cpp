/*
 * Reads the text table, keeps it for the current language and pushes its texts to the labels of
 * the open scene. A scene load rebuilds the table, gathers the active labels again and fills them;
 * a language change does the same and then has the managers rewrite their own texts. A label shown
 * between two builds asks through an event and is answered from the same table. Lookups hand out
 * references into that table, so a rebuild ends the life of each text returned before it.
 */
#include "game/presentation/localization_manager.h"

#include <fmt/format.h>

#include <utility>

#include "engine/content/content_directory.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/core/keep_first_instance.h"
#include "game/presentation/localized_text_view.h"
#include "game/presentation/title_manager.h"
#include "game/progression/upgrade_manager.h"

namespace game {
namespace {

// Lookups return a reference, so the empty answer needs an object that outlives the call.
const std::string kEmpty;

// Walks depth first and stops at an inactive node, which leaves out its whole subtree. Labels in
// there get their text later, through OnTextRequested.
void Collect(engine::Node& node, std::vector<LocalizedTextView*>& labels) {
  if (!node.activeInHierarchy() || node.destroyed()) return;
  for (const auto& component : node.components()) {
    if (auto* label = dynamic_cast<LocalizedTextView*>(component.get());
        label != nullptr && label->enabled()) {
      labels.push_back(label);
    }
  }
  for (const auto& child : node.children()) Collect(*child, labels);
}

}  // namespace

// A later copy must not clear the pointer to the instance that stays, hence the check.
LocalizationManager::~LocalizationManager() {
  if (Instance == this) Instance = nullptr;
}

void LocalizationManager::Awake() {
  // A later copy leaves before it subscribes, otherwise it would answer scene loads and label
  // requests as well.
  if (!KeepFirstInstance(Instance, *this)) return;
  // Settles the saved language first, because LanguageId is read from it on the next line.
  DataCtrl::SetGameLanguage();
  currentLanguage_ = LanguageOfIndex(DataCtrl::LanguageId);
  Listen(engine().OnSceneLoaded().Subscribe([this](engine::Scene&) { OnSceneLoaded(); }));
  Listen(LocalizedTextView::OnTextRequested.Subscribe(
      [this](LocalizedTextView& label) { OnTextRequested(label); }));
}

// Column() indexes its array without a range check, so each index from outside passes through here
// first: 6 stays French, while 42 and -1 become English.
GameLanguage LocalizationManager::LanguageOfIndex(int index) {
  return index >= 0 && index <= 9 ? static_cast<GameLanguage>(index) : GameLanguage::English;
}

// Adds to `table` without clearing it, so rows already there win over rows of the same key in the
// text.
void LocalizationManager::Parse(std::string_view text, LocalizationTable& table) {
  bool header = true;
  size_t start = 0;
  // With `<=` a text ending in a line feed gives one more, empty line, which the empty key check
  // drops. The loop ends because `start` then lies past the size.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    if (std::exchange(header, false)) continue;

    std::string line;
    line.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      // The file holds a backslash and an n as two characters; both become one line break. A
      // carriage return is copied like any other character.
      if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
        line += '\n';
        ++i;
      } else {
        line += raw[i];
      }
    }
    // The key and ten texts. For "cut;;before;after" the cells are "cut", "", "before" and
    // "after", so KO is empty, EN is "before", JP is "after" and the rest stay empty. Cells past
    // the eleventh are ignored.
    std::array<std::string_view, 11> cells{};
    size_t cell = 0, from = 0;
    const std::string_view view = line;
    while (cell < cells.size()) {
      const size_t semicolon = view.find(';', from);
      cells[cell++] =
          view.substr(from, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - from);
      if (semicolon == std::string_view::npos) break;
      from = semicolon + 1;
    }
    const std::string_view key = cells[0];
    if (key.empty()) continue;
    if (table.contains(key)) {
      engine::Log::Warning("==Localization id \"{}\" is already registered.", key);
      continue;
    }
    TextData row;
    // Copies the cells, since they are views into `line`, which ends with this pass. The offset of
    // one steps over the key.
    for (size_t i = 0; i < row.texts.size(); ++i) row.texts[i] = std::string(cells[i + 1]);
    table.emplace(std::string(key), std::move(row));
  }
}

void LocalizationManager::BuildTable() {
  // Leaving here keeps `initialized_` as it was. If it is false, the next GetLocalizedText tries
  // the build again.
  engine::Node* holder = engine().Find("GameHolder");
  if (holder == nullptr) {
    engine::Log::Warning("== No game Holder was found, localisation aborted");
    return;
  }
  labels_.clear();
  Collect(*holder, labels_);
  // The objects that outlive the scene (the options panel, open while the player picks a language)
  // carry labels too.
  Collect(engine().persistentRoot(), labels_);
  table_.clear();
  const engine::ContentFile file = engine::ReadContentFile(kResource);
  std::string problem;
  if (file.text) {
    Parse(*file.text, table_);
    // Tells apart why no row came out. With carriage returns alone the whole file counts as one
    // line and is skipped as the header.
    if (table_.empty()) {
      const std::string_view text = *file.text;
      if (text.empty()) {
        problem = fmt::format("{} is empty", file.path.string());
      } else if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
        problem =
            fmt::format("{} has no line feeds (its lines end in carriage returns only)", file.path.string());
      } else {
        problem = fmt::format("{} has no rows after its header", file.path.string());
      }
    }
  } else {
    problem = file.error;
  }
  tableUnusable_ = !problem.empty();
  if (tableUnusable_) engine::Log::Error("==Failed to parse Localization.csv:\n{}", problem);
  // Set after a failed read too, so a missing file is read and logged once per build and not at
  // each lookup.
  initialized_ = true;
}

// Builds the table on first use if no scene load has done so. The reference holds until the next
// BuildTable clears the table; rows added meanwhile don't move it.
const std::string& LocalizationManager::GetLocalizedText(std::string_view id) {
  if (!initialized_) BuildTable();
  auto it = table_.find(id);
  // Stores the key as a row of its own, in all ten columns, so the reference returned has a
  // lasting owner and any current language finds it.
  if (it == table_.end() && tableUnusable_ && !id.empty()) {
    TextData keyShown;
    keyShown.texts.fill(std::string(id));
    it = table_.emplace(std::string(id), std::move(keyShown)).first;
  }
  return it != table_.end() ? it->second.Column(currentLanguage_) : kEmpty;
}

const std::string& LocalizationManager::Text(std::string_view id) {
  return Instance != nullptr ? Instance->GetLocalizedText(id) : kEmpty;
}

void LocalizationManager::FillLabels() {
  for (LocalizedTextView* label : labels_) {
    if (label->destroyed()) continue;
    const std::string& text = GetLocalizedText(label->id);
    // An empty cell leaves the label with the text it already shows.
    if (!text.empty()) label->SetText(text);
  }
}

void LocalizationManager::OnSceneLoaded() {
  // Cleared before the build: should that stop early, label requests go unanswered and lookups try
  // again.
  initialized_ = false;
  BuildTable();
  FillLabels();
}

// The language is set first, as each lookup picks its column by it. The rebuild also gathers
// labels shown since the last one, which OnTextRequested filled without adding them to `labels_`.
void LocalizationManager::LanguageChanged(int index) {
  currentLanguage_ = LanguageOfIndex(index);
  BuildTable();
  FillLabels();
  RefreshScreenTexts();
}

void LocalizationManager::RefreshScreenTexts() {
  // The texts the managers wrote themselves, which no label carries a key for: the upgrade rows' names
  // and locks, every row at once; the roster's stage and opponent names, with the opponent panel's tabs,
  // rows and buttons that show them; and the title. Whatever scene is open, nothing stays in the old
  // language.
  if (UpgradeManager* upgrades = UpgradeManager::instance) {
    upgrades->UpdateText();
    upgrades->UpdateUpgradePanelText();
  }
  if (OpponentData* roster = OpponentData::instance) {
    roster->StageNameSetting();
    roster->NameSetting();
  }
  // Runs after the roster's names are set, because the panel shows them.
  if (OpponentManager::instance != nullptr) OpponentManager::instance->UpdateOpponentPanel();
  if (TitleManager::instance != nullptr) TitleManager::instance->UpdateText();
}

// Unlike GetLocalizedText this never starts a build. Before the table is ready the request is
// dropped, and the fill after the scene load reaches the labels active by then.
void LocalizationManager::OnTextRequested(LocalizedTextView& label) {
  if (!initialized_ || label.destroyed() || label.id.empty()) return;
  const std::string& text = GetLocalizedText(label.id);
  if (!text.empty()) label.SetText(text);
}

// Booster shares the return after the switch, so a value outside the listed cases gets the booster
// font too.
const std::string& LocalizationManager::PlainFont(GameFontFamily family) const {
  switch (family) {
    case GameFontFamily::MapleStory:
      return mapleStoryFont;
    case GameFontFamily::Japanese:
      return japaneseFont;
    case GameFontFamily::Chinese:
      return chineseFont;
    case GameFontFamily::RussianUkrainian:
      return russianUkrainianFont;
    case GameFontFamily::Booster:
      break;
  }
  return boosterFont;
}

// Follows the same cases as PlainFont, so a family gets both fonts of one pair.
const std::string& LocalizationManager::RichFont(GameFontFamily family) const {
  switch (family) {
    case GameFontFamily::MapleStory:
      return mapleStoryTmpFont;
    case GameFontFamily::Japanese:
      return japaneseTmpFont;
    case GameFontFamily::Chinese:
      return chineseTmpFont;
    case GameFontFamily::RussianUkrainian:
      return russianUkrainianTmpFont;
    case GameFontFamily::Booster:
      break;
  }
  return boosterTmpFont;
}

void LocalizationManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("language", static_cast<int>(currentLanguage_));
  inspector.Field("initialized", initialized_);
  inspector.Field("keys", table_.size());
  inspector.Field("labels", labels_.size());
}

}  // namespace game
