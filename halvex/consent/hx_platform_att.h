#pragma once
// The tracking-authorization adapter of this platform. On Android, and on the desktop that stands in
// for it, tracking needs no authorization: the adapter answers "authorized" at once.

#include <string_view>

#include "halvex/consent/hx_att_manager.h"
#include "halvex/core/hx_module_abstract.h"

namespace halvex {

class HXPlatformATT : public HXModuleAbstract<HXPlatformATT> {
 public:
  static constexpr std::string_view kTypeName = "HXPlatformATT";
  static constexpr std::string_view kEventName = "PlatformATT";
  static constexpr std::string_view kRemoteConfigKey = "HXPlatformATT";
  static constexpr std::string_view kSettingsName = "HXPlatformATTSettings";

  HXModule* Parent() override { return HXATTManager::Instance(); }

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;
};

}  // namespace halvex
