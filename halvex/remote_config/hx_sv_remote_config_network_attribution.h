#pragma once
// The second fetch of the remote configuration: when the attribution service reports the install's
// acquisition network, the service is asked again with the network, campaign, ad group, creative and
// tracker in the query, so a campaign can have values of its own. The answer shares the start fetch's
// cache and A/B-test rules; the current test is then reported to the attribution service.

#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "halvex/mmp/hx_attribution_info.h"
#include "halvex/remote_config/hx_sv_remote_config_abstract.h"

namespace halvex {

class HXSVRemoteConfigNetworkAttribution
    : public HXSVRemoteConfigAbstract<HXSVRemoteConfigNetworkAttribution> {
 public:
  static constexpr std::string_view kTypeName = "HXSVRemoteConfigNetworkAttribution";
  static constexpr std::string_view kEventName = "SV RemoteConfigNetworkAttribution";
  static constexpr std::string_view kRemoteConfigKey = "HXSelvaneRemoteConfigNetworkAttribution";
  static constexpr std::string_view kSettingsName = "HXSVRemoteConfigNetworkAttributionSettings";

  // Raised after every network fetch with its outcome.
  static inline engine::Event<bool> OnDataFetched;

  // The service's address with the attribution in its query: "?network=" first, then each further
  // member only when it is not empty, every value URL-encoded. Without a network: no query.
  static std::string AddressFor(const std::string& base, const HXAttributionInfo& info);
  static std::string UrlEncode(std::string_view text);

  // The attribution service reported the install's attribution.
  void OnAttributionChanged(const HXAttributionInfo& info);

 protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;

 private:
  std::string AttributionEventToken() const;
  void OnFetched(bool success);

  HXAttributionInfo attributionInfo_;
};

}  // namespace halvex
