/*
 * Shows a marker object and plays its pulse on the active signal, and hides it on the inactive
 * one. The picture inside has its own switch, which the signals leave alone, so showing the marker
 * does not bring back a picture that was switched off.
 */
#include "game/rewards/soft_signal_cue.h"

#include "engine/anim/animator.h"
#include "engine/scene/node.h"

namespace game {
namespace {

void PlayState(engine::Animator* animator, const std::string& state) {
  if (animator != nullptr && animator->controller() != nullptr) {
    animator->Play(engine::Animator::StringToHash(state));
  }
}

}  // namespace

void SoftSignalCue::SignalReceiver_ActiveSignal() {
  if (targetObject != nullptr) targetObject->SetActive(true);
  PlayState(targetAnimator, playAnimation);
}

// The stop state is played first, while the target object has not yet been switched off.
void SoftSignalCue::SignalReceiver_InactiveSignal() {
  PlayState(targetAnimator, stopAnimation);
  if (targetObject != nullptr) targetObject->SetActive(false);
}

void SoftSignalCue::EnableImage() {
  if (targetImage != nullptr) targetImage->SetActive(true);
}

void SoftSignalCue::DisableImage() {
  if (targetImage != nullptr) targetImage->SetActive(false);
}

bool SoftSignalCue::IsSignalActive() const {
  return targetImage != nullptr && targetImage->activeSelf();
}

void SoftSignalCue::Inspect(engine::Inspector& inspector) const {
  inspector.Field("shown", targetObject != nullptr && targetObject->activeSelf());
  inspector.Field("imageEnabled", IsSignalActive());
}

}  // namespace game
