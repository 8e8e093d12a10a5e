/*
 * Ties a cue to its receiver's two signals and hides it on a tap.
 */
#include "game/rewards/signal_cue_base.h"

#include "engine/log/log.h"
#include "game/rewards/signal_trigger_receiver.h"

namespace game {

void SignalCueBase::Awake() {
  if (receiver == nullptr) {
    engine::Log::Error("===Signal receiver not set");
    return;
  }
  Listen(receiver->ActiveSignal.Subscribe([this] { SignalReceiver_ActiveSignal(); }));
  Listen(receiver->InactiveSignal.Subscribe([this] { SignalReceiver_InactiveSignal(); }));
}

// SignalUsed raises InactiveSignal as well, so a tap can run the hide twice and overrides must
// tolerate that.
void SignalCueBase::OnClickBtn() {
  SignalReceiver_InactiveSignal();
  if (receiver != nullptr) receiver->SignalUsed();
}

}  // namespace game
