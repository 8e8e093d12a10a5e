#pragma once
// The consent string of the IAB Transparency and Consent Framework v2.2, as the local consent platform
// writes it: the core segment (versions, dates, CMP, language, vendor list, special features, purposes
// with their legitimate interests, vendor consents and legitimate interests, no publisher restrictions)
// and the publisher purposes segment, each packed into bits and written as unpadded base64url, joined
// with ".". Any TCF reader decodes it; the other IABTCF_ keys are derived from the same answers.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct TcConsent {
  int64_t createdDeciseconds = 0;  // since 1970-01-01 UTC
  int64_t updatedDeciseconds = 0;
  int cmpId = 0;
  int cmpVersion = 0;
  int consentScreen = 0;
  std::string consentLanguage = "EN";  // two upper-case letters
  int vendorListVersion = 0;
  int policyVersion = 4;  // TCF v2.2
  bool serviceSpecific = true;
  bool useNonStandardTexts = false;
  bool purposeOneTreatment = false;
  std::string publisherCountry = "AA";
  std::vector<bool> specialFeatureOptIns;  // index 0 is special feature 1 (at most 12)
  std::vector<bool> purposeConsents;       // index 0 is purpose 1 (at most 24)
  std::vector<bool> purposeLegitimateInterests;
  std::vector<int> vendorConsents;  // vendor ids
  std::vector<int> vendorLegitimateInterests;
  std::vector<bool> publisherConsents;  // the publisher's own purposes, index 0 is purpose 1
  std::vector<bool> publisherLegitimateInterests;
};

class TcString {
 public:
  // The encoded string: core segment, then the publisher purposes segment.
  static std::string Encode(const TcConsent& consent);
  // "1" or "0" per entry, as the IABTCF_ bit-string keys hold them (position n is id n + 1).
  static std::string Bits(const std::vector<bool>& bits);
  // The same for vendor ids: one character per id from 1 to the highest id given.
  static std::string VendorBits(const std::vector<int>& vendorIds);
  // Every IABTCF_ key the framework defines for an app, consistent with Encode(consent).
  static std::map<std::string, std::string> Keys(const TcConsent& consent);
};

}  // namespace platform
