#pragma once
// The remote-configuration fetch at start: once the manager begins, it asks the publisher's service
// for the app's configurations and A/B test and merges the answer. Without a host it completes at once
// with failure, so the game goes on with the defaults and the cache.

#include <functional>
#include <string_view>

#include "halvex/remote_config/hx_sv_remote_config_abstract.h"

namespace halvex {

class HXSVRemoteConfig : public HXSVRemoteConfigAbstract<HXSVRemoteConfig> {
 public:
  static constexpr std::string_view kTypeName = "HXSVRemoteConfig";
  static constexpr std::string_view kEventName = "SV RemoteConfig";
  static constexpr std::string_view kRemoteConfigKey = "HXSelvaneRemoteConfig";
  static constexpr std::string_view kSettingsName = "HXSVRemoteConfigSettings";

  // A fetch of its own (the answer merged like the start's); `callback(success)` when it is done.
  void FetchData(std::function<void(bool)> callback);

 protected:
  void InitializeModule() override;
};

}  // namespace halvex
