#pragma once
// The SDK's sign-in state: who signed in, if anyone. It starts with the core and completes at once; a
// sign-in adapter (none in this build) reports through SignInSucceded, which keeps the user id.

#include <string>
#include <string_view>

#include "halvex/authentication/hx_authentication_callbacks.h"
#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_abstract.h"

namespace halvex {

class HXAuthenticationManager : public HXModuleAbstract<HXAuthenticationManager, HXAuthenticationCallbacks> {
 public:
  static constexpr std::string_view kTypeName = "HXAuthenticationManager";
  static constexpr std::string_view kEventName = "Authentification";
  static constexpr std::string_view kRemoteConfigKey = "HXAuthentification";
  static constexpr std::string_view kSettingsName = "HXAuthenticationSettings";

  HXModule* Parent() override { return HXCore::Instance(); }

  bool HasAlreadySignedIn = false;
  bool IsSignedIn = false;
  std::string UserId;

  void SignOut();
  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override { InitializationComplete(true); }
};

}  // namespace halvex
