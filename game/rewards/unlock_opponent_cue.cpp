/*
 * When the signal turns active, shows the marker on the row whose index equals the challenge level
 * and hides the others; when it turns inactive, hides them all. Rows without a frame or marker are
 * skipped.
 */
#include "game/rewards/unlock_opponent_cue.h"

#include "engine/scene/node.h"
#include "game/combat/opponent_frame.h"
#include "game/core/data_ctrl.h"

namespace game {

void UnlockOpponentCue::SignalReceiver_ActiveSignal() {
  const int level = DataCtrl::ChallengeLv;
  for (size_t i = 0; i < opponentFrames.size(); ++i) {
    if (opponentFrames[i] == nullptr || opponentFrames[i]->UnlockFrame() == nullptr) continue;
    // A level outside 0 to 9 matches no row and leaves every marker off.
    opponentFrames[i]->UnlockFrame()->SetActive(static_cast<int>(i) == level);
  }
}

void UnlockOpponentCue::SignalReceiver_InactiveSignal() {
  for (OpponentFrame* frame : opponentFrames) {
    if (frame != nullptr && frame->UnlockFrame() != nullptr) frame->UnlockFrame()->SetActive(false);
  }
}

}  // namespace game
