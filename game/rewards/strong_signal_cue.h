#pragma once
// A strong cue: a dialogue bubble that speaks to the player while its rule holds.

#include "game/rewards/signal_cue_base.h"

namespace engine {
class Node;
}

namespace game {

class StrongSignalDialogueBox;

class StrongSignalCue : public SignalCueBase {
 public:
  engine::Node* signalObj = nullptr;               // optional
  StrongSignalDialogueBox* dialogueBox = nullptr;  // scene reference

  void SignalReceiver_ActiveSignal() override;
  void SignalReceiver_InactiveSignal() override;
};

}  // namespace game
