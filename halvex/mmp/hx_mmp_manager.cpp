/*
 * Starts the measurement part when the consent flow raises OnComplete, so that adapters under it
 * do not run ahead of the player's answer.
 */
#include "halvex/mmp/hx_mmp_manager.h"

#include "halvex/consent/hx_user_consent_manager.h"

namespace halvex {

void HXMMPManager::InitializeCallbacks() {
  if (HXUserConsentManager* consent = HXUserConsentManager::Instance()) {
    Listen(consent->OnComplete.Subscribe([this] { Initialize(); }));
  }
}

void HXMMPManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("initialized", IsInitialized());
}

}  // namespace halvex
