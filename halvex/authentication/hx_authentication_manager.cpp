/*
 * Updates the sign-in state from the success event and from SignOut.
 */
#include "halvex/authentication/hx_authentication_manager.h"

namespace halvex {

void HXAuthenticationManager::InitializeCallbacks() {
  HXModule::InitializeCallbacks();
  Listen(callbacks_.SignInSucceded.Subscribe([this](const std::string& userId) {
    UserId = userId;
    IsSignedIn = true;
    HasAlreadySignedIn = true;
  }));
}

void HXAuthenticationManager::SignOut() {
  // Cleared before the event is raised, so its listeners already see the player as signed out;
  // UserId and HasAlreadySignedIn keep their values.
  IsSignedIn = false;
  callbacks_.SignOutRequested.Raise();
}

void HXAuthenticationManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("isSignedIn", IsSignedIn);
  inspector.Field("initialized", IsInitialized());
}

}  // namespace halvex
