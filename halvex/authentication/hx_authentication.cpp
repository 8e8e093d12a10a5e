/*
 * Forwards each call to the sign-in manager through one guarded helper, so a null manager and an
 * exception both end in the fallback that call chose: null, false or an empty string.
 */
#include "halvex/authentication/hx_authentication.h"

#include <exception>

#include "engine/log/log.h"
#include "halvex/authentication/hx_authentication_manager.h"
#include "halvex/core/hx_guard.h"

namespace halvex {

namespace {

template <typename Result, typename Call>
Result OnManager(const char* what, Result fallback, Call&& call) {
  return HXGuarded(HXGuardLog("[HX Authentification] "), {"An exception was raised during ", what}, fallback,
                   [&] {
                     HXAuthenticationManager* manager = HXAuthenticationManager::Instance();
                     return manager != nullptr ? call(*manager) : fallback;
                   });
}

}  // namespace

HXAuthenticationCallbacks* HXAuthentication::Callbacks() {
  // Result is spelled out because a bare nullptr would deduce std::nullptr_t, which cannot carry
  // the address. The object pointed to stays the manager's own.
  return OnManager<HXAuthenticationCallbacks*>("Callbacks", nullptr, [](auto& m) { return &m.Callbacks(); });
}

bool HXAuthentication::IsSignedIn() {
  return OnManager("IsSignedIn", false, [](auto& m) { return m.IsSignedIn; });
}

std::string HXAuthentication::UserId() {
  return OnManager("UserId", std::string(), [](auto& m) { return m.UserId; });
}

void HXAuthentication::SignOut() {
  // The helper has to return a value, so the lambda answers true and the result is dropped.
  OnManager("SignOut", false, [](auto& m) {
    m.SignOut();
    return true;
  });
}

}  // namespace halvex
