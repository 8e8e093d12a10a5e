#pragma once
// The start every privacy-law adapter shares: it waits for the privacy-law manager's start, checks that
// the remote "GdprType" picks it, and runs its platform (InitSdk); its answer goes to the shared status
// through UpdateConsent. TModule is the adapter's own class.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "halvex/consent/hx_att_manager.h"
#include "halvex/consent/hx_gdpr_adapter.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_abstract.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {

template <typename TModule>
class HXGdprAbstract : public HXModuleAbstract<TModule, HXGdprCallbacks>, public HXGdprAdapter {
 public:
  HXModule* Parent() override { return HXGDPRManager::Instance(); }

  // The adapter's type number in "GdprType".
  virtual int RemoteConfig() const = 0;
  virtual void RequestShow() = 0;
  virtual void UpdateAdditionalConsent() {}
  virtual void InitSdk() = 0;

  void Show() {
    RequestShow();
    this->callbacks_.Show.Raise();
  }

  // `answered` false: the status holds for this run only and is not stored.
  void UpdateConsent(const HXGDPRStatus& status, bool answered = true) {
    UpdateAdditionalConsent();
    HXGDPRManager* manager = HXGDPRManager::Existing();
    if (manager != nullptr) manager->GdprStatus() = status;
    // Those who follow the answer (the analytics services) hear it before it is reported, so a
    // withdrawn analytics consent is not told to analytics.
    this->callbacks_.OnConsentUpdated.Raise(status);
    if (manager != nullptr) manager->Callbacks().OnConsentUpdated.Raise(status);
    if (manager != nullptr) manager->Decide(status, answered);
  }

  void SkipWithoutAnswer() override {
    if (this->GetInitializationStatus() == InitializationStatus::COMPLETED) return;
    DropSubscriptions();
    this->InitializationComplete(true);
  }

 protected:
  // Whether "GdprType" `type` runs this adapter.
  virtual bool Selects(int type) const { return type == RemoteConfig(); }

  void InitializeCallbacks() override {
    this->InitWithoutTimer();
    if (HXGDPRManager* manager = HXGDPRManager::Instance()) {
      subscriptions_.push_back(manager->Callbacks().Initialization.Subscribe([this] { this->Initialize(); }));
      subscriptions_.push_back(manager->Callbacks().Show.Subscribe([this] { RequestShow(); }));
    }
  }

  void InitializeModule() override {
    const HXRemoteConfigManager* remote = HXRemoteConfigManager::Existing();
    const HXCore* core = HXCore::Existing();
    const bool online = core == nullptr || core->IsConnectedToInternet();
    const int type = !online || remote == nullptr ? 0 : static_cast<int>(remote->NumberOr("GdprType", 0));
    if (!Selects(type)) {
      this->LogWarning(fmt::format("GDPPR config is set to {} = No {}", type, this->EventName()));
      DropSubscriptions();
      this->InitializationComplete(true);
      return;
    }
    const HXUserConsentManager* consent = HXUserConsentManager::Existing();
    const HXATTManager* att = HXATTManager::Existing();
    const bool gdprFirst = consent == nullptr || consent->IsGdprBeforeATT();
    const bool mustShow = consent != nullptr && consent->MustShowGdprIfAttRefused();
    const bool authorized = att == nullptr || att->isATTCompliant;
    if (gdprFirst || mustShow || authorized) {
      InitSdk();
      return;
    }
    this->Log("ATT refused : GDPR refused automatically");
    DropSubscriptions();
    this->InitializationComplete(true);
  }

  void ClearInitialization() override { DropSubscriptions(); }

  void DropSubscriptions() { subscriptions_.clear(); }

 private:
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace halvex
