/*
 * Keeps three toggles, the status being edited and the confirm button in step. SetUp gives both
 * toggles and status their starting value, each later change writes one status field and refreshes
 * the button, and a click validates only if CanConfirm allows it.
 */
#include "halvex/consent/hx_gdpr_display_simple.h"

#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace halvex {

bool HXGdprDisplaySimple::CanConfirm() const {
  if (Flexibility == GdprFlexibility::Flexible) return true;
  // Stricter than IsFullyAccepted, as analytics must be on too.
  return status.TargetedAdvertisingAccepted && status.AnalyticsAccepted && status.IsAboveAgeLimit;
}

void HXGdprDisplaySimple::SetUp() {
  const bool startOn = Flexibility == GdprFlexibility::Flexible;
  controls_.clear();
  auto bind = [this, startOn](engine::Toggle* toggle, bool HXGDPRStatus::*field) {
    // The field is set even when its toggle is absent, and then keeps this value. The toggle is
    // set without notifying because the status already matches.
    status.*field = startOn;
    if (toggle == nullptr) return;
    toggle->SetIsOnWithoutNotify(startOn);
    controls_.push_back(toggle->OnValueChanged().Subscribe([this, field](bool on) {
      status.*field = on;
      RefreshConfirm();
    }));
  };
  bind(acceptTargetedAdvertising, &HXGDPRStatus::TargetedAdvertisingAccepted);
  bind(acceptAnalytics, &HXGDPRStatus::AnalyticsAccepted);
  bind(isAboveAgeLimit, &HXGDPRStatus::IsAboveAgeLimit);
  if (confirmChoicesButton != nullptr) {
    controls_.push_back(confirmChoicesButton->OnClick().Subscribe([this] {
      if (CanConfirm()) ValidateGDPR();
    }));
  }
  RefreshConfirm();
}

void HXGdprDisplaySimple::RefreshConfirm() {
  if (confirmChoicesButton != nullptr) confirmChoicesButton->interactable = CanConfirm();
}

}  // namespace halvex
