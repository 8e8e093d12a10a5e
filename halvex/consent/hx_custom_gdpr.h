#pragma once
// The privacy-law adapter with the SDK's own consent window (type 0, also the fallback for a type no
// adapter knows). It asks where the player is; inside the privacy-law countries it shows the window
// template the remote "GdprDisplay" picks and completes when the player confirms.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "halvex/consent/hx_gdpr_abstract.h"
#include "halvex/consent/hx_gdpr_display_abstract.h"
#include "halvex/utils/localisation_utils.h"

namespace engine {
class Node;
}

namespace halvex {

// A window the game can show: which "GdprDisplay" selects it, its flexibility and how to build it
// (under the given parent; the builder adds the window's component and answers it).
struct HXGdprWindowTemplate {
  int RemoteConfigValue = 0;
  GdprFlexibility Flexibility = GdprFlexibility::Flexible;
  std::function<HXGDPRDisplayAbstract&(engine::Node& parent)> create;
};

class HXCustomGDPR : public HXGdprAbstract<HXCustomGDPR> {
 public:
  static constexpr std::string_view kTypeName = "HXCustomGDPR";
  static constexpr std::string_view kEventName = "SV CUSTOM GDPR";
  static constexpr std::string_view kRemoteConfigKey = "HXCustomGDPR";
  static constexpr std::string_view kSettingsName = "HXCustomGDPRSettings";
  static constexpr int kType = 0;

  std::vector<HXGdprWindowTemplate> gdprWindows;
  HXGDPRDisplayAbstract* CurrentWindow() const { return currentGdpr_; }

  int RemoteConfig() const override { return kType; }
  void RequestShow() override;
  void InitSdk() override;

  void Inspect(engine::Inspector& inspector) const override;

 protected:
  bool Selects(int type) const override;
  void OnDestroy() override;

 private:
  void OnLocation(std::optional<LocationRecord> record);
  void OnWindowValidated(const HXGDPRStatus& status);

  HXGDPRDisplayAbstract* currentGdpr_ = nullptr;
  std::vector<engine::Subscription> window_;
  uint64_t locationRequest_ = 0;
};

}  // namespace halvex
