/*
 * Gives the rest of the program one static entry to the consent state, which stays in the
 * privacy-law and tracking managers. The getters read it at each call and have a fallback for a
 * missing manager, so they can be used before the flow has run. The two show calls only raise the
 * managers' Show events.
 */
#include "halvex/consent/hx_user_consent.h"

#include <exception>

#include "engine/log/log.h"
#include "halvex/consent/hx_att_manager.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/consent/hx_user_consent_manager.h"

namespace halvex {

engine::Event<>* HXUserConsent::OnComplete() {
  // The result can be null, so callers must check it before subscribing.
  HXUserConsentManager* manager = HXUserConsentManager::Instance();
  return manager != nullptr ? &manager->OnComplete : nullptr;
}

HXGDPRStatus HXUserConsent::GdprStatus() {
  const HXGDPRManager* manager = HXGDPRManager::Existing();
  // Without a manager nothing counts as accepted. The status is returned by value, so changing it
  // does not touch the manager's.
  return manager != nullptr ? manager->GdprStatus() : HXGDPRStatus::NotAnswered();
}

bool HXUserConsent::IsAttCompliant() {
  const HXATTManager* manager = HXATTManager::Existing();
  // The fallback is the opposite here: without a tracking manager, tracking counts as authorized.
  return manager == nullptr || manager->isATTCompliant;
}

bool HXUserConsent::HasFullConsent() {
  return IsAttCompliant() && GdprStatus().IsFullyAccepted();
}

bool HXUserConsent::IsIABCompliant() {
  // Tests only that a consent string is held, not what it says.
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
  try {
    // Listeners run inside Raise, so their exceptions are logged here instead of reaching the
    // caller. Without a manager the call does nothing.
    if (HXGDPRManager* manager = HXGDPRManager::Existing()) manager->Callbacks().Show.Raise();
  } catch (const std::exception& e) {
    engine::Log::Critical("[HX UserConsent] An exception was raised while Displaying GDPR:{}\n", e.what());
  } catch (...) {
    engine::Log::Critical(
        "[HX UserConsent] An exception was raised while Displaying GDPR:(not a standard exception)\n");
  }
}

// Tracking needs no authorization on this platform: there is nothing to ask again.
void HXUserConsent::ShowATT() {
  try {
    if (HXATTManager* manager = HXATTManager::Existing()) manager->Callbacks().Show.Raise();
  } catch (const std::exception& e) {
    engine::Log::Critical("[HX UserConsent] An exception was raised while Displaying ATT:{}\n", e.what());
  } catch (...) {
    engine::Log::Critical(
        "[HX UserConsent] An exception was raised while Displaying ATT:(not a standard exception)\n");
  }
}

}  // namespace halvex
