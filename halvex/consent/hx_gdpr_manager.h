#pragma once
// The privacy-law step of the consent flow: it holds the player's answer (read back from the save
// store at start), starts its adapters (the custom window or the consent platform) and, once they are
// done, stores and reports the answer. Nothing is stored unless somebody really answered.

#include <string>
#include <string_view>

#include "halvex/consent/hx_gdpr_callbacks.h"
#include "halvex/consent/hx_gdpr_status.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_module_abstract.h"
#include "halvex/utils/localisation_utils.h"

namespace halvex {

class HXGDPRManager : public HXModuleAbstract<HXGDPRManager, HXGdprCallbacks> {
 public:
  static constexpr std::string_view kTypeName = "HXGDPRManager";
  static constexpr std::string_view kEventName = "GDPR";
  static constexpr std::string_view kRemoteConfigKey = "HXGDPR";
  static constexpr std::string_view kSettingsName = "HXGDPRSettings";
  static constexpr const char* kAnsweredKey = "isGdrpAnswered";
  static constexpr const char* kConsentKey = "hasGdprConsent";
  // The analytics answer, so a refusal holds at the next start as the other answers do.
  static constexpr const char* kAnalyticsKey = "hasAnalyticsConsent";

  HXModule* Parent() override { return HXUserConsentManager::Instance(); }

  bool IsGDPRAlreadyAnswered() const { return isGDPRAlreadyAnswered_; }
  HXGDPRStatus& GdprStatus() { return status_; }
  const HXGDPRStatus& GdprStatus() const { return status_; }
  const std::string& TcfV2String() const { return tcfV2String_; }
  void SetTCFString(std::string text) { tcfV2String_ = std::move(text); }
  LocationRecord location;

  // An adapter's decision: the status for this run, and whether it is a real answer to keep (false
  // when nobody could answer: location unknown, platform failure).
  void Decide(const HXGDPRStatus& status, bool answered);
  bool IsDecided() const { return decided_; }
  // Writes 0 to both stored keys: the next start asks again.
  void ResetStoredAnswer();

  void Inspect(engine::Inspector& inspector) const override;

 protected:
  void InitializeCallbacks() override;
  void OnAwake() override;
  void InitializeModule() override { InitializationComplete(true); }
  void ClearInitialization() override;

 private:
  void GDPRInitialized();
  void StoreAndReport();

  bool isGDPRAlreadyAnswered_ = false;
  HXGDPRStatus status_ = HXGDPRStatus::NotAnswered();
  std::string tcfV2String_;
  bool decided_ = false;
  bool answered_ = false;
  bool flowDone_ = false;
};

}  // namespace halvex
