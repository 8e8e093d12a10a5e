#pragma once
// The adapter of the game-analytics service: it hears every event of the analytics module and hands it
// to the service with the service's name rules (an empty name is "ND"; spaces, and in field names also
// "-", become "_"). Field values pass unchanged: "-1.000" is an amount with its sign, not a name.

#include <string>
#include <string_view>

#include "halvex/analytics/hx_analytics_manager.h"
#include "halvex/core/hx_module_abstract.h"

namespace platform {
class AnalyticsService;
}

namespace halvex {

class HXGameEventsAdapter : public HXModuleAbstract<HXGameEventsAdapter> {
 public:
  static constexpr std::string_view kTypeName = "HXGameEventsAdapter";
  static constexpr std::string_view kEventName = "GameEvents";
  static constexpr std::string_view kRemoteConfigKey = "HXGameEvents";
  static constexpr std::string_view kSettingsName = "HXGameEventsSettings";

  HXModule* Parent() override { return HXAnalyticsManager::Instance(); }

  static std::string ServiceName(std::string_view name);
  static std::string FieldText(std::string_view text);

 protected:
  void OnAwake() override;
  void InitializeModule() override;

 private:
  platform::AnalyticsService* Service() const;
};

}  // namespace halvex
