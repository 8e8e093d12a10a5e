#pragma once
// The tracking-authorization step of the consent flow: it starts its platform adapter, which says
// whether tracking is authorized (isATTCompliant).

#include <string_view>

#include "halvex/consent/hx_att_callbacks.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_module_abstract.h"

namespace halvex {

class HXATTManager : public HXModuleAbstract<HXATTManager, HXATTCallbacks> {
 public:
  static constexpr std::string_view kTypeName = "HXATTManager";
  static constexpr std::string_view kEventName = "ATT";
  static constexpr std::string_view kRemoteConfigKey = "HXATT";
  static constexpr std::string_view kSettingsName = "HXATTSettings";

  HXModule* Parent() override { return HXUserConsentManager::Instance(); }

  bool isATTCompliant = true;

 protected:
  void InitializeCallbacks() override { InitWithoutTimer(); }
  void InitializeModule() override { InitializationComplete(true); }
};

}  // namespace halvex
