#pragma once
// The step before the tracking authorization, where a game may explain why it asks. This game has no
// such pop-up: the step completes as it starts.

#include <string_view>

#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_module_abstract.h"

namespace halvex {

class HXATTPrePopupManager : public HXModuleAbstract<HXATTPrePopupManager> {
 public:
  static constexpr std::string_view kTypeName = "HXATTPrePopupManager";
  static constexpr std::string_view kEventName = "ATTPrePopup";
  static constexpr std::string_view kRemoteConfigKey = "HXATTPrePopup";
  static constexpr std::string_view kSettingsName = "HXATTPrePopupSettings";

  HXModule* Parent() override { return HXUserConsentManager::Instance(); }

 protected:
  // Started by the consent order, without a time limit.
  void InitializeCallbacks() override { InitWithoutTimer(); }
  void InitializeModule() override { InitializationComplete(true); }
};

}  // namespace halvex
