#pragma once
// A concrete SDK module: one scene object of its own class (HXSingleton) that runs the shared life
// cycle of HXModule. TModule names itself with kTypeName, kEventName, kRemoteConfigKey and
// kSettingsName; TCallbacks is its events class.

#include <memory>
#include <string_view>

#include "halvex/core/hx_module.h"
#include "halvex/core/hx_module_settings.h"
#include "halvex/core/hx_singleton.h"

namespace halvex {

template <typename TModule, typename TCallbacks = HXModuleCallbacks>
class HXModuleAbstract : public HXSingleton<TModule>, public HXModule {
 public:
  TCallbacks& Callbacks() override { return callbacks_; }
  engine::Behaviour& Host() override { return *this; }
  std::string_view EventName() const override { return TModule::kEventName; }
  std::string_view RemoteConfigKey() const override { return TModule::kRemoteConfigKey; }
  std::shared_ptr<const HXModuleSettings> Settings() const override {
    return HXModuleSettings::Load(TModule::kSettingsName);
  }

  // A later copy of the module (the title scene built again) destroys itself before it registers.
  void Awake() override {
    if (HXSingleton<TModule>::Instance() != this) {
      this->node().Destroy();
      return;
    }
    CreationStep();
  }
  void Start() override { StartStep(); }
  void OnDestroy() override { Teardown(); }

 protected:
  TCallbacks callbacks_;
};

}  // namespace halvex
