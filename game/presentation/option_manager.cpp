/*
 * Connects the options panel's controls to the saved settings and to the parts of the game that
 * react to them. Start copies the saved values into the sliders and toggles and then subscribes to
 * them, so later changes are written back to DataCtrl and, for volumes, passed on to the audio.
 * The button handlers open and close panels, switch the language, or copy the save to and from a
 * file, and answer with a sound or a toast. Scene references and other managers are tested for
 * null before use.
 */
#include "game/presentation/option_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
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
#include "game/presentation/audio_manager.h"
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

// Opening the panel passes true and closing it passes false; a new way to close the panel has to
// make the second call too, or the idle-only state outlasts it.
void SetIdleOnly(bool idleOnly) {
  if (OpponentManager::instance != nullptr) OpponentManager::instance->SetIdleOnly(idleOnly);
}

}  // namespace

OptionManager::~OptionManager() {
  // A later copy that destroys itself must not unregister the first instance.
  if (Instance == this) Instance = nullptr;
}

void OptionManager::Awake() {
  // False means this is a later copy, so setup added below this line runs for the kept instance
  // alone.
  if (!KeepFirstInstance(Instance, *this)) return;
}

void OptionManager::Start() {
  const engine::Device* device = engine().device();
  if (versionText != nullptr) {
    // The attached device's version is preferred; the built-in one stands in when there is no
    // device.
    versionText->text = "v_" + (device != nullptr ? device->AppVersion() : std::string(ARENHOLD_VERSION));
  }
  if (bgmSlider != nullptr) {
    // Set silently and before subscribing, so that showing the saved value does not count as a
    // change by the player.
    bgmSlider->SetValueWithoutNotify(DataCtrl::BGMVolume);
    Listen(bgmSlider->OnValueChanged().Subscribe([this](float) { UpdateMusicVolume(); }));
  }
  if (efxSlider != nullptr) {
    efxSlider->SetValueWithoutNotify(DataCtrl::EfxVolume);
    Listen(efxSlider->OnValueChanged().Subscribe([this](float) { UpdateSoundsVolume(); }));
  }
  // The slider was set without notifying, so the saved effects volume is applied to the audio
  // here, even where the scene has no slider.
  if (AudioManager::instance != nullptr) AudioManager::instance->UpdateEfxVolume();
  if (rightHandedToggle != nullptr) {
    rightHandedToggle->SetIsOnWithoutNotify(DataCtrl::RightHanded);
    Listen(rightHandedToggle->OnValueChanged().Subscribe([](bool on) { DataCtrl::RightHanded = on; }));
  }
  if (efxToggle != nullptr) {
    // The switch is saved as a number: exactly 1 shows as on, anything else as off.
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
  // Closing is handled before the challenge check, so a panel that is already open can still be
  // closed during a challenge.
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
  // The other panels are closed before this one is shown, so the call cannot take it down again.
  if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
  if (optionPanel != nullptr) optionPanel->SetActive(true);
  SetIdleOnly(true);
  UpdateLanguageButtonText();
}

void OptionManager::SelectLanguage(int num) {
  // Saved first, because UpdateLanguageButtonText reads the index back from DataCtrl. The
  // localization changes before the event is raised, so listeners run with the new language in
  // place.
  DataCtrl::LanguageId = num;
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("CheckBox");
  if (LocalizationManager::Instance != nullptr) LocalizationManager::Instance->LanguageChanged(num);
  OnLanguageChanged.Raise();
  UpdateLanguageButtonText();
}

void OptionManager::UpdateLanguageButtonText() {
  const int index = DataCtrl::LanguageId;
  // An index without a name, negative or past the end of the list, leaves the caption as it was.
  if (languageText != nullptr && index >= 0 && static_cast<size_t>(index) < languageName.size()) {
    languageText->text = languageName[static_cast<size_t>(index)];
  }
}

void OptionManager::MenuButtonOnOff(bool show) {
  if (menuButton != nullptr) menuButton->SetActive(show);
}

void OptionManager::ExitPanelBtn() {
  // Only asks the question: OnExitBtnClick does the quitting and CancelExit puts the panel away.
  if (exitPanel != nullptr) exitPanel->SetActive(true);
  PanelSound();
}

void OptionManager::CancelExit() {
  if (exitPanel != nullptr) exitPanel->SetActive(false);
  PanelSound();
}

void OptionManager::OnExitBtnClick() {
  PanelSound();
  // Quitting is the device's job; without one the button only makes its sound.
  if (engine::Device* device = engine().device()) device->Quit();
}

void OptionManager::OnReviewBtnClick() {
  PanelSound();
  if (RateUsManager::Instance != nullptr) RateUsManager::Instance->RateUsPanelOnOff();
}

void OptionManager::StartTutorialBtn() {
  // Refused while gold mode runs, with a toast in place of the panel sound.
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
  // The empty path is the signal for "no files", which both save buttons test before touching the
  // disk.
  if (services == nullptr || services->dataDir().empty()) return {};
  return services->dataDir() / SaveDocument::kPanelFileName;
}

namespace {
// The flag only picks the log level; the toast shows the same text either way.
void SaveCopyToast(const std::string& text, bool failed) {
  if (failed) {
    engine::Log::Warning("[OPTIONS] {}", text);
  } else {
    engine::Log::Info("[OPTIONS] {}", text);
  }
  MessageManager::ShowText(text);
}
}  // namespace

void OptionManager::ExportSaveBtn() {
  PanelSound();
  const std::filesystem::path file = SaveCopyFile();
  engine::PrefStore* store = engine().prefs();
  if (file.empty() || store == nullptr) {
    SaveCopyToast("This game keeps no files: there is nowhere to export to", true);
    return;
  }
  // Whatever this frame wrote belongs in the copy.
  store->Save();
  std::string error;
  // On failure the reason is left in error and becomes the end of the toast.
  if (!SaveDocument::ExportToFile(*store, file, error)) {
    SaveCopyToast("Export failed: " + error, true);
    return;
  }
  SaveCopyToast("Save exported to " + file.string(), false);
}

void OptionManager::ImportSaveBtn() {
  PanelSound();
  // An import replaces the save under the running game, so a challenge blocks it; the export only
  // copies and has no such check.
  if (GameManager::InChallenge()) {
    MessageManager::Show(15);  // "cant_use_during_challenge"
    return;
  }
  const std::filesystem::path file = SaveCopyFile();
  engine::PrefStore* store = engine().prefs();
  if (file.empty() || store == nullptr) {
    SaveCopyToast("This game keeps no files: there is nowhere to import from", true);
    return;
  }
  std::string error;
  // A refused file returns before the reload, so the game carries on with the state it has.
  if (!SaveDocument::ImportFromFile(file, *store, error)) {
    SaveCopyToast("Nothing imported: " + error, true);
    return;
  }
  // Everything on screen came from the old save.
  if (GameManager::instance != nullptr) GameManager::instance->ReloadFromSave();
  // Shown after the reload; ShowText looks up the current MessageManager at this point, so no
  // earlier pointer is relied on.
  SaveCopyToast("Save imported from " + file.string(), false);
}

}  // namespace game
