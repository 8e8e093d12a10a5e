/*
 * Drives the consent platform as a chain of callbacks: InitSdk requests an info update,
 * OnInfoUpdated loads a form if one is available, OnFormLoaded shows it when consent is required,
 * and OnFormClosed loads the next one. HandleStatus turns the platform's status into the game's
 * consent and completes the module, or waits while an answer can still come. HandleError refuses
 * consent and finishes as failed. The flag formLoaded_ says that a form is ready, and RequestShow
 * uses it up.
 */
#include "halvex/consent/hx_cmp_adapter.h"

#include <fmt/format.h>

#include "engine/loop/engine.h"
#include "halvex/consent/hx_cmp_reader.h"
#include "platform/platform.h"

namespace halvex {

platform::LocalConsentPlatform* HXCMPAdapter::Consent() const {
  platform::Platform* p = platform::Platform::Current();
  return p != nullptr ? &p->consent() : nullptr;
}

void HXCMPAdapter::InitSdk() {
  platform::LocalConsentPlatform* consent = Consent();
  if (consent == nullptr) {
    HandleError({0, "No consent platform runs"});
    return;
  }
  // A form that is already loaded is shown at once, without another info update.
  if (formLoaded_) {
    Show();
    return;
  }
  const auto settings = Settings();
  std::string testDevice;
  // The device id stays empty unless TestMode is on, even when the settings hold one.
  if (settings && settings->json.value("TestMode", false))
    testDevice = settings->json.value("TestDeviceID", "");
  consent->RequestInfoUpdate(testDevice, /*underAgeOfConsent=*/false,
                             [this](std::optional<platform::ConsentError> error) { OnInfoUpdated(error); });
}

void HXCMPAdapter::OnInfoUpdated(const std::optional<platform::ConsentError>& error) {
  if (error) {
    HandleError(*error);
    return;
  }
  platform::LocalConsentPlatform* consent = Consent();
  Log(fmt::format("Consent info updated with status : {}", platform::ToString(consent->Status())));
  if (consent->IsFormAvailable()) {
    consent->LoadForm([this](std::optional<platform::ConsentError> e) { OnFormLoaded(e); });
  } else {
    HandleStatus();
  }
}

void HXCMPAdapter::OnFormLoaded(const std::optional<platform::ConsentError>& error) {
  if (error) {
    HandleError(*error);
    return;
  }
  platform::LocalConsentPlatform* consent = Consent();
  Log(fmt::format("Consent loaded with status : {}", platform::ToString(consent->Status())));
  // Set before Show, because RequestShow returns without doing anything while this is false.
  formLoaded_ = true;
  if (consent->Status() == platform::ConsentStatus::Required) Show();
  HandleStatus();
}

void HXCMPAdapter::RequestShow() {
  platform::LocalConsentPlatform* consent = Consent();
  if (consent == nullptr || !formLoaded_) return;
  // A loaded form serves for one showing; the load started in OnFormClosed sets the flag again.
  formLoaded_ = false;
  consent->ShowForm(engine(), [this](std::optional<platform::ConsentError> error) { OnFormClosed(error); });
}

void HXCMPAdapter::OnFormClosed(const std::optional<platform::ConsentError>& error) {
  if (error) {
    HandleError(*error);
    return;
  }
  platform::LocalConsentPlatform* consent = Consent();
  Log(fmt::format("Consent showed with status : {}", platform::ToString(consent->Status())));
  // The load ends in OnFormLoaded, whose HandleStatus call reads the answer just given. It also
  // leaves a form ready for a later request.
  consent->LoadForm([this](std::optional<platform::ConsentError> e) { OnFormLoaded(e); });
}

void HXCMPAdapter::HandleStatus() {
  platform::LocalConsentPlatform* consent = Consent();
  switch (consent->Status()) {
    case platform::ConsentStatus::Obtained: {
      const std::string purposes = HXCMPReader::GetPurposeConsents();
      const bool generic = HXCMPReader::HasGenericConsent(purposes);
      // Analytics needs storage on the device (purpose 1) and measuring how the game is used (purpose
      // 8). The platform asked about age itself: an obtained answer is an adult's.
      const bool analytics = purposes.size() >= 8 && purposes[0] == '1' && purposes[7] == '1';
      // Purposes "1000000100" give generic false and analytics true. An empty text gives false for
      // both, since its size is checked before any character is read.
      HXGDPRStatus status{generic, analytics, /*aboveAge=*/true};
      UpdateConsent(status);
      Finish(true);
      return;
    }
    case platform::ConsentStatus::NotRequired:
      UpdateConsent(HXGDPRStatus::FullyAccepted());
      Finish(true);
      return;
    case platform::ConsentStatus::Required:
    case platform::ConsentStatus::Unknown:
      // Waiting is right only while a form is open or coming; without one nobody can ever answer.
      if (!consent->IsFormAvailable() && !consent->FormOpen()) {
        HandleError({1, fmt::format("Consent is {} but no consent form is available",
                                    platform::ToString(consent->Status()))});
      }
      // The module is not completed here: the form's callbacks lead back to HandleStatus or
      // HandleError.
      return;
  }
}

void HXCMPAdapter::HandleError(const platform::ConsentError& error) {
  LogError(fmt::format("Error {} : {}", error.code, error.message));
  UpdateConsent(HXGDPRStatus::Refused(/*analytics=*/false), /*answered=*/false);
  Finish(false);
}

void HXCMPAdapter::Finish(bool success) {
  // A form shown later runs through HandleStatus again, so a module that is already COMPLETED is
  // not completed a second time.
  if (GetInitializationStatus() != InitializationStatus::COMPLETED) InitializationComplete(success);
}

void HXCMPAdapter::UpdateAdditionalConsent() {
  HXGDPRManager* manager = HXGDPRManager::Existing();
  if (manager == nullptr) return;
  manager->SetTCFString(GetTcfString());
  Log(fmt::format("[TCF String] {}", manager->TcfV2String()));
}

std::string HXCMPAdapter::GetTcfString() {
  return HXCMPReader::GetTCFString();
}

}  // namespace halvex
