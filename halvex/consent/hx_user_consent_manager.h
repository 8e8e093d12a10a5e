#pragma once
// The user-consent flow of the SDK: it starts when the remote configuration has completed and runs its
// consent steps in order; OnComplete then starts analytics, attribution and ad mediation. No consent
// step module is part of this build yet, so the flow has nothing to ask and ends as it starts.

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

  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;
  void ClearInitialization() override;

 private:
  void Complete();
  bool complete_ = false;
};

}  // namespace halvex
