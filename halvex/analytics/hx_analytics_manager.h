#pragma once
// The analytics module: raises each report on its callbacks, where the services' adapters pick it up.
// A receiver that throws is logged as critical and never reaches the game. The module starts when the
// user-consent flow has ended.

#include <string>
#include <string_view>

#include "halvex/analytics/hx_analytics_callbacks.h"
#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_abstract.h"

namespace halvex {

class HXAnalyticsManager : public HXModuleAbstract<HXAnalyticsManager, HXAnalyticsCallbacks> {
 public:
  static constexpr std::string_view kTypeName = "HXAnalyticsManager";
  static constexpr std::string_view kEventName = "Analytics";
  static constexpr std::string_view kRemoteConfigKey = "HXAnalytics";
  static constexpr std::string_view kSettingsName = "HXAnalyticsSettings";

  HXModule* Parent() override { return HXCore::Instance(); }

  void SendDesignEventSimple(const std::string& eventId, float value);
  void SendDesignEventDictio(const std::string& eventId, const HXEventFields& fields, float value);
  void SendProgressionEvent(LevelStatus status, const std::string& prog01, int score);
  void SendProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                            int score);
  void SendProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                            const std::string& prog03, int score);
  void SendAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement);
  void SendAdImpression(const HXAdImpression& impression);

  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override { InitializationComplete(true); }
  void ClearInitialization() override;

 private:
  template <typename Raise>
  void Guarded(std::string_view lead, Raise&& raise);
};

}  // namespace halvex
