#pragma once
// The root of the SDK's module tree. It counts the app's sessions, keeps the dates of the first and the
// last start, sends the device's figures once, reports which modules loaded ("SDKLoadComplete") and
// probes whether the publisher's API can be reached.

#include <string>
#include <string_view>

#include "halvex/core/hx_core_callbacks.h"
#include "halvex/core/hx_module_abstract.h"

namespace halvex {

class HXCore : public HXModuleAbstract<HXCore, HXCoreCallbacks> {
 public:
  static constexpr std::string_view kTypeName = "HXCore";
  static constexpr std::string_view kEventName = "SDK";
  static constexpr std::string_view kRemoteConfigKey = "HXCore";
  static constexpr std::string_view kSettingsName = "HXMainSettings";
  // Defaults of the connectivity probe's delays (seconds), registered as remote values.
  static constexpr double kCheckDelayWhenConnected = 30;
  static constexpr double kCheckDelayWhenNotConnected = 5;

  HXModule* Parent() override { return nullptr; }

  bool IsFirstConnection() const { return isFirstConnection_; }
  int DaysSinceFirstConnection() const { return daysSinceFirstConnection_; }
  int DaysSinceLastConnection() const { return daysSinceLastConnection_; }
  int CurrentSessionNumber() const { return currentSessionNumber_; }
  // True until a probe of the publisher's health endpoint says otherwise.
  bool IsConnectedToInternet() const { return isConnected_; }
  // Every ad format is removed for this session (the remote "HXNoAds" read true).
  bool IsNoAd() const { return noAds_; }

  void Update(float dt) override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void OnAwake() override;
  void OnStart() override;
  void InitializeModule() override;

 private:
  void SendLoadReport();
  void CheckRequiredVersion();
  void Probe();

  bool isFirstConnection_ = false;
  int daysSinceFirstConnection_ = 0;
  int daysSinceLastConnection_ = 0;
  int currentSessionNumber_ = 0;
  bool isConnected_ = true;
  bool noAds_ = false;
  bool probing_ = false;
  uint64_t probeId_ = 0;
  std::string probeAddress_;  // the publisher's health endpoint; empty without a configured host
  double sinceProbe_ = 0;
};

}  // namespace halvex
