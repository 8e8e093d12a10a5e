#pragma once
// The unlock-opponent cue: in the opponent list, a marker on the row of the opponent the last challenge
// win opened for training.

#include <array>

#include "game/rewards/signal_cue_base.h"

namespace game {

class OpponentFrame;

class UnlockOpponentCue : public SignalCueBase {
 public:
  static constexpr size_t kRows = 10;
  std::array<OpponentFrame*, kRows> opponentFrames{};  // scene references

  void SignalReceiver_ActiveSignal() override;
  void SignalReceiver_InactiveSignal() override;
};

}  // namespace game
