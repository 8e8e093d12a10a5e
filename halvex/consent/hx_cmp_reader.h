#pragma once
// Reads the consent platform's answer where every platform writes it: the standard "IABTCF_" values of
// the platform's preferences. Each read is logged through the privacy-law manager.

#include <string>
#include <string_view>

namespace halvex {

class HXCMPReader {
 public:
  static std::string GetTCFString();
  static std::string GetVendorConsents();
  static std::string GetVendorInterests();
  static std::string GetPurposeConsents();
  static std::string GetPurposeInterests();
  static std::string GetPublisherConsent();
  static std::string GetPublisherInterests();
  // Empty when absent or when no platform runs.
  static std::string GetString(std::string_view key);
  // Purposes 1 to 10 all consented.
  static bool HasGenericConsent();
  static bool HasGenericConsent(std::string_view purposeConsents);
};

}  // namespace halvex
