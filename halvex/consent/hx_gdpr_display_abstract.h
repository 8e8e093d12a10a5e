#pragma once
// A consent window of the SDK's own, a scene object: the remote "GdprDisplay" value that selects it, how
// freely the player may answer, and OnValidated with the answer once confirmed. It starts hidden.

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"
#include "halvex/consent/hx_gdpr_status.h"

namespace halvex {

enum class GdprFlexibility { ForceAccepting = 0, Flexible = 1 };

class HXGDPRDisplayAbstract : public engine::Behaviour {
 public:
  int RemoteConfigValue = 0;
  GdprFlexibility Flexibility = GdprFlexibility::Flexible;
  engine::Event<const HXGDPRStatus&> OnValidated;
  // The answer being edited; handed over on validation.
  HXGDPRStatus status = HXGDPRStatus::NotAnswered();

  // Hides the window and lets the window kind set up its controls.
  void Prepare();
  void ShowWindow();
  void ValidateGDPR();

 protected:
  virtual void SetUp() {}
};

}  // namespace halvex
