#pragma once
// The measurement part of the SDK: it starts once the consent flow has ended and holds the attribution
// and social adapters, which report installs, retention days, ad revenue and video milestones.

#include <string_view>

#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_abstract.h"
#include "halvex/mmp/hx_mmp_callbacks.h"

namespace halvex {

class HXMMPManager : public HXModuleAbstract<HXMMPManager, HXMMPCallbacks> {
 public:
  static constexpr std::string_view kTypeName = "HXMMPManager";
  static constexpr std::string_view kEventName = "MMP";
  static constexpr std::string_view kRemoteConfigKey = "HXMMP";
  static constexpr std::string_view kSettingsName = "HXMMPSettings";

  HXModule* Parent() override { return HXCore::Instance(); }
  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override { InitializationComplete(true); }
};

}  // namespace halvex
