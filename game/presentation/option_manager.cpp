/*
 * Connects the options widgets to the saved settings and runs the export and import of a save
 * copy. Start loads the stored values into the widgets before it subscribes; from then on a widget
 * change writes its setting and, for volumes, the audio sources. Import takes two steps:
 * ImportSaveBtn tries the file on a memory store and keeps its text in pendingImport_, then
 * ConfirmImport applies that text to the live store or CancelImport drops it. Outcomes go out as a
 * localized toast plus a log line.
 */
#include "game/presentation/option_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/memory_pref_store.h"
#include "engine/store/pref_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/core/keep_first_instance.h"
#include "game/core/save_document.h"
#include "game/core/saved_value.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/big_number.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/presentation/title_manager.h"
#include "game/rewards/rate_us_manager.h"
#include "halvex/analytics/hx_analytics.h"
#include "platform/platform.h"

namespace game {
namespace {

void PanelSound() {
  if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
}

// Set while the panel is open and lifted when it closes; does nothing when the scene has no
// opponent manager.
void SetIdleOnly(bool idleOnly) {
  if (OpponentManager::instance != nullptr) OpponentManager::instance->SetIdleOnly(idleOnly);
}

}  // namespace

OptionManager::~OptionManager() {
  // A later copy that Awake turned away must not clear the pointer to the kept instance.
  if (Instance == this) Instance = nullptr;
}

void OptionManager::Awake() {
  if (!KeepFirstInstance(Instance, *this)) return;
}

void OptionManager::Start() {
  const engine::Device* device = engine().device();
  if (versionText != nullptr) {
    // Without a device, the version built into the program stands in.
    versionText->text = "v_" + (device != nullptr ? device->AppVersion() : std::string(ARENHOLD_VERSION));
  }
  if (bgmSlider != nullptr) {
    // Set without notifying, so that loading the stored volume does not count as a change by the
    // player.
    bgmSlider->SetValueWithoutNotify(DataCtrl::BGMVolume);
    Listen(bgmSlider->OnValueChanged().Subscribe([this](float) { UpdateMusicVolume(); }));
  }
  if (efxSlider != nullptr) {
    efxSlider->SetValueWithoutNotify(DataCtrl::EfxVolume);
    Listen(efxSlider->OnValueChanged().Subscribe([this](float) { UpdateSoundsVolume(); }));
  }
  // Nothing was notified above, so the stored effects volume is applied here.
  if (AudioManager::instance != nullptr) AudioManager::instance->UpdateEfxVolume();
  if (rightHandedToggle != nullptr) {
    rightHandedToggle->SetIsOnWithoutNotify(DataCtrl::RightHanded);
    Listen(rightHandedToggle->OnValueChanged().Subscribe([](bool on) { DataCtrl::RightHanded = on; }));
  }
  if (efxToggle != nullptr) {
    efxToggle->SetIsOnWithoutNotify(DataCtrl::IsEfx == 1);
    Listen(efxToggle->OnValueChanged().Subscribe([](bool on) { DataCtrl::IsEfx = on ? 1 : 0; }));
  }
  UpdateLanguageButtonText();
}

void OptionManager::UpdateMusicVolume() {
  if (bgmSlider == nullptr) return;
  DataCtrl::BGMVolume = bgmSlider->value();
  // The music plays on the game scene's channel, or on the title's own before the game starts.
  if (AudioManager::instance != nullptr && AudioManager::instance->BGMSource != nullptr) {
    AudioManager::instance->BGMSource->volume = bgmSlider->value();
  }
  if (TitleManager::instance != nullptr && TitleManager::instance->AudioMusic != nullptr) {
    TitleManager::instance->AudioMusic->volume = bgmSlider->value();
  }
}

void OptionManager::UpdateSoundsVolume() {
  if (efxSlider == nullptr) return;
  DataCtrl::EfxVolume = efxSlider->value();
  if (AudioManager::instance != nullptr) AudioManager::instance->UpdateEfxVolume();
}

void OptionManager::OptionPanelOnOff() {
  // Closing comes before the challenge check, so a panel that is already open can be closed even
  // during a challenge.
  if (optionPanel != nullptr && optionPanel->activeSelf()) {
    SetIdleOnly(false);
    optionPanel->SetActive(false);
    PanelSound();
    return;
  }
  if (GameManager::InChallenge()) {
    MessageManager::Show(15);  // "cant_use_during_challenge"
    return;
  }
  halvex::HXAnalytics::NewDesignEvent("OpenPanel:Options", 0);
  // AllPanelOff also lifts the idle-only state, so SetIdleOnly(true) has to come after it.
  if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
  if (optionPanel != nullptr) optionPanel->SetActive(true);
  SetIdleOnly(true);
  UpdateLanguageButtonText();
}

void OptionManager::SelectLanguage(int num) {
  // Stored first, because the button text below reads the id back from DataCtrl, and listeners of
  // the event may do so too.
  DataCtrl::LanguageId = num;
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("CheckBox");
  if (LocalizationManager::Instance != nullptr) LocalizationManager::Instance->LanguageChanged(num);
  OnLanguageChanged.Raise();
  UpdateLanguageButtonText();
}

void OptionManager::UpdateLanguageButtonText() {
  const int index = DataCtrl::LanguageId;
  // An index outside the list leaves the old caption. The test for negatives comes before the
  // cast, which would turn -1 into a huge size.
  if (languageText != nullptr && index >= 0 && static_cast<size_t>(index) < languageName.size()) {
    languageText->text = languageName[static_cast<size_t>(index)];
  }
}

void OptionManager::MenuButtonOnOff(bool show) {
  if (menuButton != nullptr) menuButton->SetActive(show);
}

void OptionManager::ExitPanelBtn() {
  if (exitPanel != nullptr) exitPanel->SetActive(true);
  PanelSound();
}

void OptionManager::CancelExit() {
  if (exitPanel != nullptr) exitPanel->SetActive(false);
  PanelSound();
}

void OptionManager::OnExitBtnClick() {
  PanelSound();
  if (engine::Device* device = engine().device()) device->Quit();
}

void OptionManager::OnReviewBtnClick() {
  PanelSound();
  if (RateUsManager::Instance != nullptr) RateUsManager::Instance->RateUsPanelOnOff();
}

void OptionManager::StartTutorialBtn() {
  if (GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode) {
    MessageManager::Show(32);  // "available_after_gold_carriage"
    return;
  }
  PanelSound();
}

void OptionManager::PrivacyPolicyBtn() {
  PanelSound();
}

std::filesystem::path OptionManager::SaveCopyFile() {
  const platform::Platform* services = platform::Platform::Current();
  // Empty without a platform or a data folder; both buttons then answer with the no-folder toast.
  if (services == nullptr || services->dataDir().empty()) return {};
  return services->dataDir() / SaveDocument::kPanelFileName;
}

namespace {

// A localized text with its "{0}", "{1}", ... filled; a cell with a broken pattern shows as it stands
// rather than losing the message.
template <typename... Args>
std::string Localized(std::string_view key, const Args&... args) {
  // The pattern is known only at run time, so vformat checks it here and throws for, say, a "{6}"
  // when six arguments are given.
  const std::string& pattern = LocalizationManager::Text(key);
  try {
    return fmt::vformat(pattern, fmt::make_format_args(args...));
  } catch (const fmt::format_error&) {
    return pattern;
  }
}

// The toast has two short lines: it names the file, the log names where it is.
void SaveCopyToast(const std::string& text, bool failed) {
  const std::filesystem::path file = OptionManager::SaveCopyFile();
  if (failed) {
    engine::Log::Warning("[OPTIONS] {} ({})", text, file.string());
  } else {
    engine::Log::Info("[OPTIONS] {} ({})", text, file.string());
  }
  MessageManager::ShowText(text);
}

// Level, gold and gems as the HUD shows them, read from `store` as the game reads its own save.
struct SaveSummary {
  int level = 1;
  std::string gold;
  int gems = 0;
};

// The live save and the file's copy both go through here, so they share codecs and defaults: a
// missing level reads as 1, missing gold and gems as 0. Gold is floored before it is shortened;
// 215800 shows as 215.8K.
SaveSummary Summarize(const engine::PrefStore& store) {
  // A free function has no behaviour to ask for its engine, so a current one must be running.
  const engine::Culture& culture = engine::Engine::Current()->culture();
  SaveSummary summary;
  summary.level = IntCodec::Read(store, DataCtrl::PlayerLvl.key(), 1);
  summary.gold = ChangeNumber(std::floor(NumberTextCodec::Read(store, DataCtrl::Gold.key(), 0.0)), culture);
  summary.gems = IntCodec::Read(store, DataCtrl::Gem.key(), 0);
  return summary;
}

}  // namespace

void OptionManager::ExportSaveBtn() {
  PanelSound();
  const std::filesystem::path file = SaveCopyFile();
  engine::PrefStore* store = engine().prefs();
  if (file.empty() || store == nullptr) {
    SaveCopyToast(Localized("save_no_folder"), true);
    return;
  }
  // Whatever this frame wrote belongs in the copy.
  store->Save();
  std::string error;
  if (!SaveDocument::ExportToFile(*store, file, error)) {
    SaveCopyToast(Localized("save_export_failed", error), true);
    return;
  }
  SaveCopyToast(Localized("save_exported", file.filename().string()), false);
}

void OptionManager::ImportSaveBtn() {
  PanelSound();
  if (GameManager::InChallenge()) {
    MessageManager::Show(15);  // "cant_use_during_challenge"
    return;
  }
  const std::filesystem::path file = SaveCopyFile();
  engine::PrefStore* store = engine().prefs();
  if (file.empty() || store == nullptr) {
    SaveCopyToast(Localized("save_no_folder"), true);
    return;
  }
  std::string text;
  std::string error;
  // A scratch store: the whole import runs on it first, so a bad file is refused before the
  // question with the live store untouched. It also supplies the file's level, gold and gems for
  // the question.
  engine::MemoryPrefStore copy;
  // The import is tried only if the read succeeded, and the step that fails leaves its reason in
  // error.
  if (!SaveDocument::ReadFile(file, text, error) || !SaveDocument::Import(text, copy, error)) {
    // The toast's two lines name the file, not its folder.
    if (const size_t at = error.find(file.string()); at != std::string::npos) {
      // A path such as /data/save-export.json inside the error becomes save-export.json.
      error.replace(at, file.string().size(), file.filename().string());
    }
    SaveCopyToast(Localized("save_import_failed", error), true);
    return;
  }
  // Kept only after the checks passed; a second import before an answer replaces it. Confirming
  // does not read the file again.
  pendingImport_ = std::move(text);
  const SaveSummary now = Summarize(*store);
  const SaveSummary incoming = Summarize(copy);
  if (importQuestion != nullptr) {
    importQuestion->text = Localized("import_save_question", now.level, now.gold, now.gems, incoming.level,
                                     incoming.gold, incoming.gems);
  }
  if (importPanel != nullptr) importPanel->SetActive(true);
}

void OptionManager::ConfirmImport() {
  PanelSound();
  if (importPanel != nullptr) importPanel->SetActive(false);
  // Taken out and emptied in one step, so a second tap on confirm finds nothing and returns.
  const std::string text = std::exchange(pendingImport_, {});
  engine::PrefStore* store = engine().prefs();
  if (text.empty() || store == nullptr) return;
  std::string error;
  // The same import as on the scratch store, now into the live one. On failure no reload follows.
  if (!SaveDocument::Import(text, *store, error)) {
    SaveCopyToast(Localized("save_import_failed", error), true);
    return;
  }
  // Everything on screen came from the old save.
  if (GameManager::instance != nullptr) GameManager::instance->ReloadFromSave();
  SaveCopyToast(Localized("save_imported", SaveCopyFile().filename().string()), false);
}

void OptionManager::CancelImport() {
  PanelSound();
  // Dropped so that a later confirm cannot apply a save the player turned down.
  pendingImport_.clear();
  if (importPanel != nullptr) importPanel->SetActive(false);
}

}  // namespace game
