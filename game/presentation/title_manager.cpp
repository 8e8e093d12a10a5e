/*
 * Fills in the title screen, plays its music and starts the game scene after a tap. Start writes
 * the texts for the current language and begins the music; ScreenClick then marks the start as
 * under way, swaps the sound and prompt, and leaves the scene change to a delayed call. The back
 * key takes its own route and either closes the options or flips the quit question.
 */
#include "game/presentation/title_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "game/scenes/scene_ids.h"

namespace game {
TitleManager::TitleManager() {
  instance = this;
}

TitleManager::~TitleManager() {
  if (instance == this) instance = nullptr;
}

void TitleManager::Awake() {
  Listen(engine().OnBackKey().Subscribe([this] { OnBackKey(); }));
}

void TitleManager::OnBackKey() {
  engine::Log::Info("[TitleManager] Escape pressed");
  OptionManager* options = OptionManager::Instance;
  if (options != nullptr && options->optionPanel != nullptr && options->optionPanel->activeSelf()) {
    options->OptionPanelOnOff();
  } else if (ExitGamePanel != nullptr) {
    // One line both asks and dismisses, since the key flips the question's current state.
    ExitGamePanel->SetActive(!ExitGamePanel->activeSelf());
  }
}

void TitleManager::QuitGame() {
  if (engine::Device* device = engine().device()) device->Quit();
}

void TitleManager::Start() {
  UpdateText();
  PlayMusic(TitleBGM);
}

// Can run again after a language change. Run after a tap it would put the touch prompt back, but
// loading_ still blocks a second start.
void TitleManager::UpdateText() {
  const int language = DataCtrl::LanguageId;
  // Ids 0, 1 and 2 have a picture; any other id, negative ones included, falls through to the
  // localized text.
  if (language >= 0 && language < 3) {
    // Emptied so the name does not appear twice, as text and as picture; the other branch hides
    // the picture for the same reason.
    if (TitleText != nullptr) TitleText->text.clear();
    if (TitleTextImage != nullptr) {
      TitleTextImage->node().SetActive(true);
      TitleTextImage->spriteId = language == 0 ? TitleText_KR : language == 1 ? TitleText_EN : TitleText_JP;
    }
  } else {
    if (TitleText != nullptr) TitleText->text = LocalizationManager::Text(ArenholdID);
    if (TitleTextImage != nullptr) TitleTextImage->node().SetActive(false);
  }
  if (TouchText != nullptr) TouchText->text = LocalizationManager::Text(touchScreenID);
  if (VersionText != nullptr) {
    const engine::Device* device = engine().device();
    // Without a device the version compiled into the program stands in.
    VersionText->text = "ver_" + (device != nullptr ? device->AppVersion() : std::string(ARENHOLD_VERSION));
  }
  if (WarningText != nullptr) WarningText->text = LocalizationManager::Text(dataCautionID);
}

void TitleManager::ScreenClick() {
  const std::string loading = LocalizationManager::Text(LoadingID);
  // The state, not only the text, says a start is under way: a table without these two texts would
  // show both as empty and ignore every tap.
  if (loading_ || (TouchText != nullptr && !loading.empty() && TouchText->text == loading)) return;
  loading_ = true;
  PlayEfx(StartEfx);
  if (AudioMusic != nullptr) AudioMusic->Stop();
  if (TouchText != nullptr) TouchText->text = loading;
  // Leaves one pending start at most under this name.
  CancelInvoke("GameStart");
  Invoke("GameStart", kStartDelaySeconds, [this] { engine().LoadScene(kGameScene); });
}

void TitleManager::PlayMusic(const std::string& clip) {
  if (AudioMusic == nullptr) return;
  // The volume is read from the settings at the moment of playing, so a clip already running does
  // not follow a later change here.
  AudioMusic->volume = DataCtrl::BGMVolume;
  AudioMusic->loop = true;
  AudioMusic->Play(clip);
}

void TitleManager::PlayEfx(const std::string& clip) {
  if (AudioEfx == nullptr) return;
  AudioEfx->volume = DataCtrl::EfxVolume;
  AudioEfx->PlayOneShot(clip);
}

void TitleManager::Inspect(engine::Inspector& inspector) const {
  // Reports the pending delayed call, not the loading_ flag.
  inspector.Field("loading", IsInvoking("GameStart"));
  inspector.Field("touchText", TouchText != nullptr ? TouchText->text : std::string());
}

}  // namespace game
