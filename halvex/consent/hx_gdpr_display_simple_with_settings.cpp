/*
 * Adds a first frame in front of the simple window, with a shortcut that accepts everything and a
 * button that swaps to the toggles.
 */
#include "halvex/consent/hx_gdpr_display_simple_with_settings.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"

namespace halvex {

void HXGdprDisplaySimpleWithSettings::SetUp() {
  // The base call binds the toggles and ends in the virtual RefreshConfirm, so the overlay is
  // right from the start.
  HXGdprDisplaySimple::SetUp();
  if (firstFrame != nullptr) firstFrame->SetActive(true);
  if (secondFrame != nullptr) secondFrame->SetActive(false);
  frames_.clear();
  if (AgreeButton != nullptr) {
    frames_.push_back(AgreeButton->OnClick().Subscribe([this] {
      // Agreeing replaces whatever the toggles hold and skips CanConfirm.
      status = HXGDPRStatus::FullyAccepted();
      ValidateGDPR();
    }));
  }
  if (SettingsButton != nullptr) {
    frames_.push_back(SettingsButton->OnClick().Subscribe([this] {
      if (firstFrame != nullptr) firstFrame->SetActive(false);
      if (secondFrame != nullptr) secondFrame->SetActive(true);
    }));
  }
}

void HXGdprDisplaySimpleWithSettings::RefreshConfirm() {
  HXGdprDisplaySimple::RefreshConfirm();
  if (confirmButtonOverlay != nullptr) confirmButtonOverlay->SetActive(!CanConfirm());
}

}  // namespace halvex
