/*
 * Reads the "IABTCF_" values from the platform's consent preferences through GetString, which also
 * logs them when a privacy manager exists. Without a platform the values are empty, and
 * HasGenericConsent takes that as no consent.
 */
#include "halvex/consent/hx_cmp_reader.h"

#include <fmt/format.h>

#include "halvex/consent/hx_gdpr_manager.h"
#include "platform/platform.h"

namespace halvex {

std::string HXCMPReader::GetString(std::string_view key) {
  platform::Platform* p = platform::Platform::Current();
  std::string value = p != nullptr ? p->consentPreferences().GetString(key) : std::string();
  if (const HXGDPRManager* manager = HXGDPRManager::Existing()) {
    manager->Log(fmt::format("[HXCMPReader] {}: {}", key, value));
  }
  return value;
}

std::string HXCMPReader::GetVendorConsents() {
  return GetString("IABTCF_VendorConsents");
}
std::string HXCMPReader::GetVendorInterests() {
  return GetString("IABTCF_VendorLegitimateInterests");
}
std::string HXCMPReader::GetPurposeConsents() {
  return GetString("IABTCF_PurposeConsents");
}
std::string HXCMPReader::GetPurposeInterests() {
  return GetString("IABTCF_PurposeLegitimateInterests");
}
std::string HXCMPReader::GetPublisherConsent() {
  return GetString("IABTCF_PublisherConsent");
}
std::string HXCMPReader::GetPublisherInterests() {
  return GetString("IABTCF_PublisherLegitimateInterests");
}

std::string HXCMPReader::GetTCFString() {
  // The results of these six calls are dropped; what they leave behind is the log line that
  // GetString writes for each value.
  GetVendorConsents();
  GetVendorInterests();
  GetPurposeConsents();
  GetPurposeInterests();
  GetPublisherConsent();
  GetPublisherInterests();
  return GetString("IABTCF_TCString");
}

bool HXCMPReader::HasGenericConsent(std::string_view purposeConsents) {
  // The first ten purposes must all be "1". A shorter text is compared as it is, so nine ones
  // fail, and characters after the tenth do not matter.
  return purposeConsents.substr(0, 10) == "1111111111";
}

bool HXCMPReader::HasGenericConsent() {
  return HasGenericConsent(GetPurposeConsents());
}

}  // namespace halvex
