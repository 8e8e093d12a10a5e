/*
 * Carries fever from the filling gauge to its end. Counted blows raise the saved count until it
 * reaches maxCount; that sets the flag, recomputes the player's stats and starts the timer, which
 * Update advances until StopFever undoes it all. The flag and count live in DataCtrl, while the
 * elapsed time and the blink belong to this object. SetFever writes the flag alone, so a caller
 * that changes it in mid-game must recompute the stats afterwards.
 */
#include "game/combat/fever_manager.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/presentation/audio_manager.h"

namespace game {
namespace {

void Show(engine::Node* node, bool on) {
  if (node != nullptr) node->SetActive(on);
}

void Recompute() {
  if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
}

void PlayMusic(const char* clip) {
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayMusic(clip);
}

}  // namespace

FeverManager::FeverManager() {
  instance = this;
}

FeverManager::~FeverManager() {
  // Clears the pointer only if it is still this object, so a late destruction cannot unhook a
  // newer manager.
  if (instance == this) instance = nullptr;
}

bool FeverManager::IsFever() {
  return DataCtrl::IsFever;
}
void FeverManager::SetFever(bool on) {
  DataCtrl::IsFever = on;
}

void FeverManager::Awake() {
  // Fever never survives a restart. It is cleared before any start-up step runs, because the roster's
  // start-up computes the player's stats from it: cleared only here in Start, a fever saved by a quit
  // would leave its x1.5 power, cost and speed in stats that nothing recomputes.
  SetFever(false);
}

void FeverManager::Start() {
  SetFever(false);
  // A full gauge would block IncrementFever for good, since that returns at maxCount; 195 leaves
  // five blows to go.
  if (DataCtrl::FeverCount >= maxCount) DataCtrl::FeverCount = kRestartCount;
  Show(effectImage != nullptr ? &effectImage->node() : nullptr, false);
  Show(slider != nullptr ? &slider->node() : nullptr, false);
  if (slider != nullptr) slider->maxValue = maxCount;
  if (verticalFiller != nullptr) verticalFiller->fillAmount = 0;
  UpdateFeverFiller();
}

void FeverManager::UpdateFeverFiller() {
  if (slider != nullptr) slider->SetValueWithoutNotify(DataCtrl::FeverCount);
  const float share = DataCtrl::FeverCount / static_cast<float>(maxCount);
  // The radial filler grows while blows are counted: 50 of 200 gives 0.25. The 200th blow still
  // fills it to 1, as the flag is set just after.
  engine::Image* filler = IsFever() ? verticalFiller : radialFiller;
  if (filler != nullptr) filler->fillAmount = share;
}

void FeverManager::IncrementFever() {
  if (IsFever() || DataCtrl::FeverCount >= maxCount) return;
  DataCtrl::FeverCount = DataCtrl::FeverCount + 1;
  UpdateFeverFiller();
  if (DataCtrl::FeverCount >= maxCount) StartFeverMode();
}

void FeverManager::StartFeverMode() {
  SetFever(true);
  // The bar shows with the banner while fever runs, blinking with it.
  Show(effectImage != nullptr ? &effectImage->node() : nullptr, true);
  Show(slider != nullptr ? &slider->node() : nullptr, true);
  if (radialFiller != nullptr) radialFiller->fillAmount = 0;
  // Must follow SetFever(true), because the stats are computed from the flag.
  Recompute();
  PlayMusic("FeverBGM");
  elapsed_ = 0;
  timerRunning_ = true;
  if (blink_ && IsRunning(blink_)) StopCoroutine(blink_);
  blink_ = StartCoroutine(BlinkRoutine());
  Show(normalAttackSprite, false);
  Show(feverFX, true);
  Show(feverFX2, true);
}

void FeverManager::Update(float dt) {
  if (!timerRunning_) return;
  elapsed_ += dt;
  if (verticalFiller != nullptr) {
    // Drains from full to empty: 2.5 s of 10 leaves 0.75. The min keeps an overshooting last frame
    // from going below 0.
    verticalFiller->fillAmount = 1 - static_cast<float>(std::min(1.0, elapsed_ / duration));
  }
  // Summed frame times can end a hair under ten seconds; the tolerance saves an extra frame.
  if (elapsed_ >= duration - 1e-9) StopFever();
}

engine::Routine FeverManager::BlinkRoutine() {
  // Has no end of its own; StopFever stops it, possibly in the white phase, and therefore restores
  // baseColor itself.
  for (bool white = false;; white = !white) {
    if (sliderFill != nullptr) sliderFill->color = white ? engine::Color::White() : baseColor;
    if (effectImage != nullptr) effectImage->spriteId = effectSprites[white ? 1 : 0];
    co_await engine::WaitForSeconds(effectInterval);
    co_await engine::NextFrame();
  }
}

void FeverManager::StopFever() {
  timerRunning_ = false;
  DataCtrl::FeverCount = 0.0f;
  // Cleared before Recompute, which would otherwise keep the fever stats, and before
  // UpdateFeverFiller, which then empties the radial filler.
  SetFever(false);
  if (blink_ && IsRunning(blink_)) StopCoroutine(blink_);
  Recompute();
  if (sliderFill != nullptr) sliderFill->color = baseColor;
  Show(effectImage != nullptr ? &effectImage->node() : nullptr, false);
  Show(slider != nullptr ? &slider->node() : nullptr, false);
  Show(normalAttackSprite, true);
  Show(feverFX, false);
  Show(feverFX2, false);
  UpdateFeverFiller();
  const bool challenge = GameManager::InChallenge();
  const bool goldMode = GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode;
  // A challenge outranks gold mode, so fever ending when both hold returns to the challenge music.
  PlayMusic(challenge ? "ChallengeBGM" : goldMode ? "GoldModeBGM" : "MainBGM");
}

void FeverManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("isFever", IsFever());
  inspector.Field("feverCount", DataCtrl::FeverCount.Get());
  inspector.Field("elapsed", elapsed_);
}

}  // namespace game
