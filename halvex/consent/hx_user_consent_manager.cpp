#include "halvex/consent/hx_user_consent_manager.h"

#include "halvex/consent/hx_att_manager.h"
#include "halvex/consent/hx_att_pre_popup_manager.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {

void HXUserConsentManager::InitializeCallbacks() {
  // The player answers in their own time: the flow has no time limit.
  InitWithoutTimer();
  if (HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance()) {
    remote->AddDefaultIfAbsent("GdprBeforeAtt", 1);
    remote->AddDefaultIfAbsent("GdprIfAttRefused", 0);
    Listen(remote->Callbacks().OnInitialized.Subscribe([this](bool) { Initialize(); }));
  }
  // Raised by the framework once the three steps below have completed.
  Listen(callbacks_.OnInitialized.Subscribe([this](bool) { TriggerCompleteCallback(); }));
}

void HXUserConsentManager::InitializeModule() {
  if (const HXRemoteConfigManager* remote = HXRemoteConfigManager::Existing()) {
    isGdprBeforeATT_ = remote->NumberOr("GdprBeforeAtt", 1) != 0;
    mustShowGdprIfAttRefused_ = remote->NumberOr("GdprIfAttRefused", 0) != 0;
  }
  InitializationComplete(true);
  RunConsentOrder();
}

// Each step starts when the one before it has completed. Only steps that exist take part: a step that
// was never created is not a child and does not hold the flow.
void HXUserConsentManager::RunConsentOrder() {
  HXGDPRManager* gdpr = HXGDPRManager::Existing();
  HXATTPrePopupManager* prePopup = HXATTPrePopupManager::Existing();
  HXATTManager* att = HXATTManager::Existing();
  auto after = [this](HXModule* first, HXModule* next) {
    if (first == nullptr || next == nullptr) return;
    order_.push_back(first->Callbacks().OnInitialized.Subscribe([next](bool) { next->Initialize(); }));
  };
  if (isGdprBeforeATT_) {
    after(gdpr, prePopup);
    after(prePopup, att);
    if (gdpr != nullptr) {
      gdpr->Initialize();
    } else if (prePopup != nullptr) {
      prePopup->Initialize();
    } else if (att != nullptr) {
      att->Initialize();
    }
  } else {
    after(prePopup, att);
    after(att, gdpr);
    if (prePopup != nullptr) {
      prePopup->Initialize();
    } else if (att != nullptr) {
      att->Initialize();
    } else if (gdpr != nullptr) {
      gdpr->Initialize();
    }
  }
}

// A module switched off still lets the rest of the SDK start: its flow counts as ended, with nothing
// accepted and nothing stored.
void HXUserConsentManager::ClearInitialization() {
  order_.clear();
  if (destroyed()) return;
  // The steps below never start: they end here, deepest first, so every parent sees its children done.
  const std::vector<HXModule*> steps = Descendants();
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if ((*it)->SelfInitializationStatus() != InitializationStatus::COMPLETED)
      (*it)->InitializationComplete(true);
  }
  TriggerCompleteCallback();
}

void HXUserConsentManager::TriggerCompleteCallback() {
  if (complete_) return;
  complete_ = true;
  OnComplete.Raise();
}

void HXUserConsentManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("complete", complete_);
  inspector.Field("initialized", IsInitialized());
  inspector.Field("gdprBeforeAtt", isGdprBeforeATT_);
}

}  // namespace halvex
