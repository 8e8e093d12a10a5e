/*
 * Shows or hides the dialogue box's whole node on the receiver's signals; without a dialogue box
 * both do nothing.
 */
#include "game/rewards/strong_signal_cue.h"

#include "engine/scene/node.h"
#include "game/rewards/strong_signal_dialogue_box.h"

namespace game {

void StrongSignalCue::SignalReceiver_ActiveSignal() {
  if (dialogueBox != nullptr) dialogueBox->node().SetActive(true);
}

void StrongSignalCue::SignalReceiver_InactiveSignal() {
  if (dialogueBox != nullptr) dialogueBox->node().SetActive(false);
}

}  // namespace game
