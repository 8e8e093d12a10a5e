/*
 * Fetches the remote configuration when the module initializes and again whenever a caller asks.
 */
#include "halvex/remote_config/hx_sv_remote_config.h"

namespace halvex {

void HXSVRemoteConfig::InitializeModule() {
  // Settles isNewUser before the request starts.
  ReadSession();
  fetch_.EnsureCacheFile();
  fetch_.Fetch(HXRemoteConfigFetch::ServiceAddress(), /*completeModule=*/true);
}

void HXSVRemoteConfig::FetchData(std::function<void(bool)> callback) {
  fetch_.Fetch(HXRemoteConfigFetch::ServiceAddress(), /*completeModule=*/true, std::move(callback));
}

}  // namespace halvex
