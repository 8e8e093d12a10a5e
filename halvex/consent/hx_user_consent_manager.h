#pragma once
// The user-consent flow of the SDK: it starts when the remote configuration has completed and runs its
// steps in the configured order (privacy law, tracking pre-pop-up, tracking authorization). When all
// three are done, OnComplete starts analytics, attribution and ad mediation. No step has a time limit.

#include <string_view>

#include "engine/event/event.h"
#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_abstract.h"

namespace halvex {

class HXUserConsentManager : public HXModuleAbstract<HXUserConsentManager> {
 public:
  static constexpr std::string_view kTypeName = "HXUserConsentManager";
  static constexpr std::string_view kEventName = "UserConsent";
  static constexpr std::string_view kRemoteConfigKey = "HXUserConsent";
  static constexpr std::string_view kSettingsName = "HXUserConsentSettings";

  HXModule* Parent() override { return HXCore::Instance(); }

  // Raised once, when the flow has ended (also when the module is switched off remotely).
  engine::Event<> OnComplete;
  bool IsComplete() const { return complete_; }
  bool IsGdprBeforeATT() const { return isGdprBeforeATT_; }
  bool MustShowGdprIfAttRefused() const { return mustShowGdprIfAttRefused_; }

  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;
  void ClearInitialization() override;

 private:
  void RunConsentOrder();
  void TriggerCompleteCallback();

  bool isGdprBeforeATT_ = true;
  bool mustShowGdprIfAttRefused_ = false;
  bool complete_ = false;
  std::vector<engine::Subscription> order_;
};

}  // namespace halvex
