#pragma once
// The events of the privacy-law manager and its adapters: Show asks every running adapter to show its
// consent again; OnConsentUpdated carries each new answer.

#include "engine/event/event.h"
#include "halvex/consent/hx_gdpr_status.h"
#include "halvex/core/hx_module_callbacks.h"

namespace halvex {

class HXGdprCallbacks : public HXModuleCallbacks {
 public:
  engine::Event<> Show;
  engine::Event<const HXGDPRStatus&> OnConsentUpdated;

  void Clear() override {
    HXModuleCallbacks::Clear();
    Show.Clear();
    OnConsentUpdated.Clear();
  }
};

}  // namespace halvex
