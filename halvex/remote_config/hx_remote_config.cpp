/*
 * Passes the game's calls to the remote-configuration manager through OnManager, which supplies
 * the fallback when there is no manager or the call throws. No state is kept here.
 */
#include "halvex/remote_config/hx_remote_config.h"

#include <exception>

#include "engine/log/log.h"
#include "halvex/core/hx_guard.h"

namespace halvex {
namespace {

// Runs `call` on the manager; no manager or an exception gives `fallback`, logged as critical.
template <typename Result, typename Call>
Result OnManager(std::string_view what, Result fallback, Call&& call) {
  // Whatever a module throws stays in the SDK: the game gets the fallback.
  return HXGuarded(HXGuardLog("[HX RemoteConfig] "), {"An exception was raised during ", what}, fallback,
                   [&] {
                     // Looked up on each call, so no pointer is held between calls.
                     HXRemoteConfigManager* manager = HXRemoteConfigManager::Instance();
                     if (manager == nullptr) {
                       engine::Log::Error("[HX RemoteConfig] {}: the SDK is not running", what);
                       // This return and the one below must deduce the same type, so the lambdas
                       // handed in have to return exactly Result.
                       return fallback;
                     }
                     return call(*manager);
                   });
}

}  // namespace

HXModuleCallbacks* HXRemoteConfig::Callbacks() {
  // Points to the manager's own object, not a copy, so the caller must not delete it.
  return OnManager<HXModuleCallbacks*>("Callbacks", nullptr, [](auto& m) { return &m.Callbacks(); });
}

std::optional<HXABTest> HXRemoteConfig::CurrentABTest() {
  return OnManager<std::optional<HXABTest>>("CurrentABTest", std::nullopt,
                                            [](auto& m) { return m.CurrentABTest(); });
}

void HXRemoteConfig::AddDefaultValue(std::string_view key, HXValue value) {
  // OnManager needs a value to return, so calls without a result use a bool that is then dropped.
  // The caller learns of a failure from the log alone, and the default is not kept for later.
  OnManager<bool>("AddDefaultValue", false, [&](auto& m) {
    m.AddDefaultValue(key, std::move(value));
    return true;
  });
}

void HXRemoteConfig::OverrideDefaultValue(std::string_view key, HXValue value) {
  OnManager<bool>("OverrideDefaultValue", false, [&](auto& m) {
    m.OverrideDefaultValue(key, std::move(value));
    return true;
  });
}

void HXRemoteConfig::AddDefaultValues(const HXRemoteConfigManager::ValueTable& values) {
  OnManager<bool>("AddDefaultValues", false, [&](auto& m) {
    m.AddDefaultValues(values);
    return true;
  });
}

std::optional<HXValue> HXRemoteConfig::GetValueByKey(std::string_view key) {
  return OnManager<std::optional<HXValue>>("GetValueByKey", std::nullopt, [&](auto& m) {
    const HXValue* value = m.GetValueByKey(key);
    // Copies the value out, so the result does not depend on the manager's storage. Nullopt can
    // mean a null from the manager, no manager or an exception.
    return value != nullptr ? std::optional<HXValue>(*value) : std::nullopt;
  });
}

int HXRemoteConfig::GetIntValue(std::string_view key) {
  // The fallback looks like an ordinary value: a result of -1 may also be a configured -1.
  return OnManager<int>("GetIntValue", -1, [&](auto& m) { return m.GetIntValue(key); });
}

float HXRemoteConfig::GetFloat(std::string_view key) {
  return OnManager<float>("GetFloat", -1.0f, [&](auto& m) { return m.GetFloat(key); });
}

double HXRemoteConfig::GetDoubleValue(std::string_view key) {
  return OnManager<double>("GetDoubleValue", -1.0, [&](auto& m) { return m.GetDoubleValue(key); });
}

bool HXRemoteConfig::GetBooleanValue(std::string_view key) {
  // False is both the fallback and a possible value; GetValueByKey tells an absent value from a
  // false one.
  return OnManager<bool>("GetBooleanValue", false, [&](auto& m) { return m.GetBooleanValue(key); });
}

std::string HXRemoteConfig::GetStringValue(std::string_view key) {
  return OnManager<std::string>("GetStringValue", std::string(),
                                [&](auto& m) { return m.GetStringValue(key); });
}

}  // namespace halvex
