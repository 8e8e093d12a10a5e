#include "game/rewards/costume_weapon_difference_cue.h"

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "game/core/data_ctrl.h"
#include "game/rewards/signal_trigger_manager.h"
#include "game/rewards/signal_trigger_receiver.h"
#include "game/rewards/soft_signal_cue.h"

namespace game {

void CostumeWeaponDifferenceCue::Start() {
  if (!node().children().empty()) ripple = node().children().front().get();
}

void CostumeWeaponDifferenceCue::Play(const std::string& state) {
  if (targetAnimator != nullptr && targetAnimator->controller() != nullptr) {
    targetAnimator->Play(engine::Animator::StringToHash(state));
  }
}

void CostumeWeaponDifferenceCue::BothImages(bool enabled) {
  for (SoftSignalCue* box : {weaponBoxSignalCue, armorBoxSignalCue}) {
    if (box != nullptr) enabled ? box->EnableImage() : box->DisableImage();
  }
}

void CostumeWeaponDifferenceCue::SignalReceiver_ActiveSignal() {
  engine::Log::Info("Signal Called!");
  // The same levels its condition compares: the gacha levels of the two kinds, not the best ranks owned,
  // so the cue never stays dark while its condition holds (or points where the condition does not).
  highestWeapon = DataCtrl::WeaponGachaLv;
  highestCostume = DataCtrl::CostumeGachaLv;
  const int gap = SignalTriggerManager::Instance != nullptr
                      ? SignalTriggerManager::Instance->HighestUnlockedCostumeWeapon
                      : 2;
  if (std::abs(highestWeapon - highestCostume) < gap) return;
  SoftSignalCue* lagging = highestWeapon < highestCostume ? weaponBoxSignalCue : armorBoxSignalCue;
  SoftSignalCue* ahead = lagging == weaponBoxSignalCue ? armorBoxSignalCue : weaponBoxSignalCue;
  if (lagging != nullptr) lagging->SignalReceiver_ActiveSignal();
  if (ahead != nullptr) ahead->SignalReceiver_InactiveSignal();
  BothImages(true);
  if (targetObject != nullptr) targetObject->SetActive(true);
  Play(playAnimation);
}

void CostumeWeaponDifferenceCue::SignalReceiver_InactiveSignal() {
  // The levels came level again: nothing is left to point at. A cue just used keeps its box pulsing
  // inside the panel until the player taps that box.
  const bool used = receiver != nullptr && receiver->IsUsed();
  for (SoftSignalCue* box : {weaponBoxSignalCue, armorBoxSignalCue}) {
    if (box != nullptr && !used) box->SignalReceiver_InactiveSignal();
  }
  if (targetObject != nullptr) targetObject->SetActive(false);
  Play(stopAnimation);
}

void CostumeWeaponDifferenceCue::OnClickBtn() {
  if (ripple != nullptr && ripple->activeInHierarchy()) {
    // Into the gacha panel: the button's pulse is done, the lagging box keeps pulsing inside.
    if (receiver != nullptr) receiver->SignalUsed();
    if (targetObject != nullptr) targetObject->SetActive(false);
    Play(stopAnimation);
    BothImages(true);
  } else {
    BothImages(false);
  }
}

void CostumeWeaponDifferenceCue::DisableInPanelSignal(bool isWeapon) {
  SoftSignalCue* box = isWeapon ? weaponBoxSignalCue : armorBoxSignalCue;
  if (box == nullptr || !box->IsSignalActive()) return;
  box->SignalReceiver_InactiveSignal();
  box->DisableImage();
  if (receiver != nullptr) receiver->SignalUsed();
  if (targetObject != nullptr) targetObject->SetActive(false);
  Play(stopAnimation);
}

void CostumeWeaponDifferenceCue::Inspect(engine::Inspector& inspector) const {
  inspector.Field("highestWeapon", highestWeapon);
  inspector.Field("highestCostume", highestCostume);
  inspector.Field("shown", targetObject != nullptr && targetObject->activeSelf());
}

}  // namespace game
