/*
 * Forwards the game's questions to the running HXCore, one short query at a time. Each entry point
 * goes through OnCore, which looks up the core, runs the query on it and lets HXGuarded catch
 * whatever is thrown. A missing core and an exception end the same way for the game: a line in the
 * log and the neutral answer that the entry point passed in as its fallback.
 */
#include "halvex/core/halvex_sdk.h"

#include <exception>

#include "engine/log/log.h"
#include "halvex/core/hx_core.h"
#include "halvex/core/hx_guard.h"

namespace halvex {
namespace {

template <typename Result, typename Call>
Result OnCore(const char* what, Result fallback, Call&& call) {
  return HXGuarded(HXGuardLog("[HX SDK] "), {"An exception was raised during ", what}, fallback, [&] {
    if (HXCore* core = HXCore::Instance()) return call(*core);
    engine::Log::Error("[HX SDK] {}: the SDK is not running", what);
    return fallback;
  });
}

}  // namespace

HXCoreCallbacks* HalvexSDK::Callbacks() {
  // The result type is spelled out because nullptr alone would deduce std::nullptr_t, which cannot
  // carry the address of the callbacks.
  return OnCore<HXCoreCallbacks*>("Callbacks", nullptr, [](HXCore& c) { return &c.Callbacks(); });
}
bool HalvexSDK::IsInitialized() {
  return OnCore("IsInitialized", false, [](HXCore& c) { return c.IsInitialized(); });
}
bool HalvexSDK::IsFirstConnection() {
  return OnCore("IsFirstConnection", false, [](HXCore& c) { return c.IsFirstConnection(); });
}
// True until a probe says otherwise: a game that cannot ask does not call itself offline.
bool HalvexSDK::IsConnectedToInternet() {
  return OnCore("IsConnectedToInternet", true, [](HXCore& c) { return c.IsConnectedToInternet(); });
}
int HalvexSDK::DaysSinceFirstCo() {
  return OnCore("DaysSinceFirstCo", 0, [](HXCore& c) { return c.DaysSinceFirstConnection(); });
}
int HalvexSDK::DaysSinceLastCo() {
  return OnCore("DaysSinceLastCo", 0, [](HXCore& c) { return c.DaysSinceLastConnection(); });
}
int HalvexSDK::CurrentSessionNumber() {
  return OnCore("CurrentSessionNumber", 0, [](HXCore& c) { return c.CurrentSessionNumber(); });
}

bool HalvexSDK::IsNoAd() {
  return OnCore("IsNoAd", false, [](HXCore& c) { return c.IsNoAd(); });
}

}  // namespace halvex
