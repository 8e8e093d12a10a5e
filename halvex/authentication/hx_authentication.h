#pragma once
// The game's door to the sign-in state, over the authentication module (created on demand). Nothing
// that goes wrong inside reaches the caller.

#include <string>

#include "halvex/authentication/hx_authentication_callbacks.h"

namespace halvex {

struct HXAuthentication {
  static HXAuthenticationCallbacks* Callbacks();
  static bool IsSignedIn();
  static std::string UserId();
  static void SignOut();
};

}  // namespace halvex
