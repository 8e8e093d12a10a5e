#pragma once
// The privacy-law adapter over the consent-management platform (type 2): it asks the platform for the
// consent status, shows its form when consent is required and reads the answer from the "IABTCF_"
// values. A platform failure of any kind means nothing accepted, analytics included.

#include <optional>
#include <string_view>

#include "halvex/consent/hx_gdpr_abstract.h"

namespace platform {
struct ConsentError;
class LocalConsentPlatform;
}  // namespace platform

namespace halvex {

class HXCMPAdapter : public HXGdprAbstract<HXCMPAdapter> {
 public:
  static constexpr std::string_view kTypeName = "HXCMPAdapter";
  static constexpr std::string_view kEventName = "LocalCMP";
  static constexpr std::string_view kRemoteConfigKey = "HXLocalCMP";
  static constexpr std::string_view kSettingsName = "HXLocalCMPSettings";
  static constexpr int kType = 2;

  int RemoteConfig() const override { return kType; }
  void RequestShow() override;
  void InitSdk() override;
  void UpdateAdditionalConsent() override;
  std::string GetTcfString();

 private:
  platform::LocalConsentPlatform* Consent() const;
  void OnInfoUpdated(const std::optional<platform::ConsentError>& error);
  void OnFormLoaded(const std::optional<platform::ConsentError>& error);
  void OnFormClosed(const std::optional<platform::ConsentError>& error);
  void HandleStatus();
  void HandleError(const platform::ConsentError& error);
  void Finish(bool success);

  bool formLoaded_ = false;
};

}  // namespace halvex
