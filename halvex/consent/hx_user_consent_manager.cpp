#include "halvex/consent/hx_user_consent_manager.h"

#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {

void HXUserConsentManager::InitializeCallbacks() {
  // The player answers in their own time: the flow has no time limit.
  InitWithoutTimer();
  if (HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance()) {
    Listen(remote->Callbacks().OnInitialized.Subscribe([this](bool) { Initialize(); }));
  }
}

void HXUserConsentManager::InitializeModule() {
  Complete();
  InitializationComplete(true);
}

// A module switched off still lets the rest of the SDK start: its flow counts as ended.
void HXUserConsentManager::ClearInitialization() {
  Complete();
}

void HXUserConsentManager::Complete() {
  if (complete_) return;
  complete_ = true;
  OnComplete.Raise();
}

void HXUserConsentManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("complete", complete_);
  inspector.Field("initialized", IsInitialized());
}

}  // namespace halvex
