#pragma once
// A fetching module of the remote configuration: a child of the manager that applies the cache in its
// start step, before any request, and merges the service's answers through the shared fetch flow.
// HXSVRemoteConfig fetches at start; HXSVRemoteConfigNetworkAttribution when the install's acquisition
// network is known.

#include "halvex/core/hx_module_abstract.h"
#include "halvex/remote_config/hx_remote_config_fetch.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {

template <typename TModule>
class HXSVRemoteConfigAbstract : public HXModuleAbstract<TModule> {
 public:
  HXModule* Parent() override { return HXRemoteConfigManager::Instance(); }

  const HXRemoteConfigCache& CurrentCache() const { return fetch_.CurrentCache(); }
  const HXRemoteConfigAnswer& LastAnswer() const { return fetch_.LastAnswer(); }
  bool IsNewUser() const { return fetch_.isNewUser; }

  void Inspect(engine::Inspector& inspector) const override {
    inspector.Field("initialized", this->IsInitialized());
    inspector.Field("isNewUser", fetch_.isNewUser);
    inspector.Field("inFlight", fetch_.InFlight());
    inspector.Field("cachedNodes", fetch_.CurrentCache().Object().size());
  }

 protected:
  void OnStart() override { fetch_.ApplyCacheAtStart(); }
  void OnDestroy() override {
    fetch_.Cancel();
    HXModuleAbstract<TModule>::OnDestroy();
  }
  // Session 1 is the only one in which a player joins an A/B test.
  void ReadSession() {
    const HXCore* core = HXCore::Existing();
    if (core != nullptr && core->CurrentSessionNumber() != 1) fetch_.isNewUser = false;
  }

  HXRemoteConfigFetch fetch_{*this};
};

}  // namespace halvex
