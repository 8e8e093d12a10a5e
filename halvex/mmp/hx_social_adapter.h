#pragma once
// The social network's app-events adapter: it collects the ad revenue of impressions and sends it as a
// purchase once enough has come together, keeping what is not sent yet in the store across runs.

#include <string>
#include <string_view>

#include "halvex/core/hx_module_abstract.h"
#include "halvex/mediation/hx_ad_info.h"
#include "halvex/mediation/hx_ad_unit.h"
#include "halvex/mmp/hx_mmp_manager.h"

namespace halvex {

class HXSocialAdapter : public HXModuleAbstract<HXSocialAdapter> {
 public:
  static constexpr std::string_view kTypeName = "HXSocialAdapter";
  static constexpr std::string_view kEventName = "Social";
  static constexpr std::string_view kRemoteConfigKey = "HXSocial";
  static constexpr std::string_view kSettingsName = "HXMMPSettings";
  static constexpr const char* kStoreKey = "HXSocialAggregatedRevenue";

  HXModule* Parent() override { return HXMMPManager::Instance(); }

  void Impression(const std::string& placement, const HXAdInfo& adInfo);
  double aggregatedRevenue() const { return aggregatedRevenue_; }
  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;

 private:
  void ReadRemoteValues();
  void Store();

  int impressionCounter_ = 0;
  double aggregatedRevenue_ = 0;
  int frequency_ = 1;
  double multiplier_ = 1, incrementer_ = 0, minimum_ = 0.01;
};

}  // namespace halvex
