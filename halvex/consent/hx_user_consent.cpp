/*
 * Answers consent questions from the managers' current state and raises their Show events to ask
 * again. A null manager gets a default, and the defaults differ: tracking counts as authorized,
 * while under the privacy law nothing counts as accepted. GdprStatus returns a copy, so one taken
 * earlier does not follow a later answer.
 */
#include "halvex/consent/hx_user_consent.h"

#include <exception>

#include "engine/log/log.h"
#include "halvex/consent/hx_att_manager.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_guard.h"

namespace halvex {

engine::Event<>* HXUserConsent::OnComplete() {
  HXUserConsentManager* manager = HXUserConsentManager::Instance();
  return manager != nullptr ? &manager->OnComplete : nullptr;
}

HXGDPRStatus HXUserConsent::GdprStatus() {
  const HXGDPRManager* manager = HXGDPRManager::Existing();
  return manager != nullptr ? manager->GdprStatus() : HXGDPRStatus::NotAnswered();
}

bool HXUserConsent::IsAttCompliant() {
  const HXATTManager* manager = HXATTManager::Existing();
  return manager == nullptr || manager->isATTCompliant;
}

bool HXUserConsent::HasFullConsent() {
  // A refused analytics does not matter here: {true, false, true} still gives true when tracking
  // is authorized.
  return IsAttCompliant() && GdprStatus().IsFullyAccepted();
}

bool HXUserConsent::IsIABCompliant() {
  // Only presence is checked; the text is not parsed.
  return !ConsentString().empty();
}

std::string HXUserConsent::ConsentString() {
  const HXGDPRManager* manager = HXGDPRManager::Existing();
  return manager != nullptr ? manager->TcfV2String() : std::string();
}

LocationRecord HXUserConsent::Location() {
  const HXGDPRManager* manager = HXGDPRManager::Existing();
  return manager != nullptr ? manager->location : LocationRecord{};
}

void HXUserConsent::ShowGDPR() {
  HXGuard(HXGuardLog("[HX UserConsent] "), {"An exception was raised while Displaying GDPR:", {}, "\n"}, [] {
    // Reaches the adapters still subscribed; one that "GdprType" did not select has dropped its
    // subscription and stays silent.
    if (HXGDPRManager* manager = HXGDPRManager::Existing()) manager->Callbacks().Show.Raise();
  });
}

// Tracking needs no authorization on this platform: there is nothing to ask again.
void HXUserConsent::ShowATT() {
  HXGuard(HXGuardLog("[HX UserConsent] "), {"An exception was raised while Displaying ATT:", {}, "\n"}, [] {
    if (HXATTManager* manager = HXATTManager::Existing()) manager->Callbacks().Show.Raise();
  });
}

}  // namespace halvex
