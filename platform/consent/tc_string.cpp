/*
 * Packs consent answers bit by bit into the two-segment TCF string and derives the app's IABTCF_
 * keys from the same answers. Encode fills one BitWriter per segment in a fixed field order,
 * because a reader finds fields by position alone. Vendor lists are built apart, since the length
 * of their range form decides which form is written. Keys calls Encode and adds the plain-text
 * forms, so both views come from one TcConsent.
 */
#include "platform/consent/tc_string.h"

#include <algorithm>
#include <set>

namespace platform {
namespace {

// Bits written most significant first, as the framework packs every field.
class BitWriter {
 public:
  // Keeps only the low `width` bits, so a value must fit its field: Int(5, 3) adds 1, 0, 1, but
  // Int(9, 3) would add 0, 0, 1.
  void Int(int64_t value, int width) {
    for (int bit = width - 1; bit >= 0; --bit) bits_.push_back(((value >> bit) & 1) != 0);
  }
  void Bool(bool value) { bits_.push_back(value); }
  // Fills exactly `width` bits, so the fields after it keep their place: missing entries become 0
  // and entries past `width` are dropped.
  void Flags(const std::vector<bool>& flags, int width) {
    for (int i = 0; i < width; ++i) bits_.push_back(i < static_cast<int>(flags.size()) && flags[i]);
  }
  // A letter as 6 bits, 'A' = 0.
  void Letters(const std::string& letters) {
    for (int i = 0; i < 2; ++i) {
      // "EN" becomes 4 and 13, so 000100 001101; lower case counts as upper, and a missing or
      // other character as 'A'.
      const char c = i < static_cast<int>(letters.size()) ? letters[i] : 'A';
      Int(c >= 'A' && c <= 'Z' ? c - 'A' : (c >= 'a' && c <= 'z' ? c - 'a' : 0), 6);
    }
  }
  void Append(const BitWriter& other) { bits_.insert(bits_.end(), other.bits_.begin(), other.bits_.end()); }
  size_t size() const { return bits_.size(); }

  // Padded with zero bits to whole bytes, then base64url without padding.
  std::string Base64Url() const {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<bool> padded = bits_;
    while (padded.size() % 8 != 0) padded.push_back(false);
    std::string out;
    // Ten bits are padded to 16 and give three characters; the last sextet runs two bits past the
    // end, which are read as 0.
    for (size_t at = 0; at < padded.size(); at += 6) {
      int sextet = 0;
      for (size_t i = 0; i < 6; ++i)
        sextet = sextet << 1 | (at + i < padded.size() && padded[at + i] ? 1 : 0);
      out += kAlphabet[sextet];
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

// A vendor section: the highest id, then a bit field or a list of ranges, whichever is shorter (as
// the framework leaves the choice to the CMP).
BitWriter VendorSection(const std::vector<int>& ids) {
  // Sorted and without duplicates, which the merging below relies on: 7, 2, 1, 2, 3 becomes the
  // ranges 1-3 and 7-7.
  const std::set<int> vendors(ids.begin(), ids.end());
  const int maxId = vendors.empty() ? 0 : *vendors.rbegin();
  std::vector<std::pair<int, int>> ranges;
  for (int id : vendors) {
    if (!ranges.empty() && ranges.back().second + 1 == id) {
      ranges.back().second = id;
    } else {
      ranges.emplace_back(id, id);
    }
  }
  BitWriter range;
  range.Int(static_cast<int64_t>(ranges.size()), 12);
  for (const auto& [first, last] : ranges) {
    range.Bool(first != last);
    range.Int(first, 16);
    if (first != last) range.Int(last, 16);
  }
  BitWriter section;
  section.Int(maxId, 16);
  // A lone id 100 takes 12 + 1 + 16 = 29 bits as a range against 100 as a bit field, so the range
  // wins; on a tie the bit field is kept. An empty list has highest id 0 and ends as 17 zero bits.
  const bool useRange = range.size() < static_cast<size_t>(maxId);
  section.Bool(useRange);
  if (useRange) {
    section.Append(range);
  } else {
    for (int id = 1; id <= maxId; ++id) section.Bool(vendors.contains(id));
  }
  return section;
}

}  // namespace

std::string TcString::Encode(const TcConsent& c) {
  BitWriter core;
  core.Int(2, 6);  // version
  core.Int(c.createdDeciseconds, 36);
  core.Int(c.updatedDeciseconds, 36);
  core.Int(c.cmpId, 12);
  core.Int(c.cmpVersion, 12);
  core.Int(c.consentScreen, 6);
  core.Letters(c.consentLanguage);
  core.Int(c.vendorListVersion, 12);
  core.Int(c.policyVersion, 6);
  core.Bool(c.serviceSpecific);
  core.Bool(c.useNonStandardTexts);
  core.Flags(c.specialFeatureOptIns, 12);
  core.Flags(c.purposeConsents, 24);
  core.Flags(c.purposeLegitimateInterests, 24);
  core.Bool(c.purposeOneTreatment);
  core.Letters(c.publisherCountry);
  // The fields above come to 213 bits; from here on, positions depend on the length of each vendor
  // section.
  core.Append(VendorSection(c.vendorConsents));
  core.Append(VendorSection(c.vendorLegitimateInterests));
  core.Int(0, 12);  // no publisher restrictions

  // A writer of its own, because each segment is padded to whole bytes separately: these 57 bits
  // become 64, so 11 characters.
  BitWriter publisher;
  publisher.Int(3, 3);  // segment type: publisher purposes
  publisher.Flags(c.publisherConsents, 24);
  publisher.Flags(c.publisherLegitimateInterests, 24);
  publisher.Int(0, 6);  // no custom purposes
  return core.Base64Url() + "." + publisher.Base64Url();
}

std::string TcString::Bits(const std::vector<bool>& bits) {
  std::string out;
  for (bool bit : bits) out += bit ? '1' : '0';
  return out;
}

std::string TcString::VendorBits(const std::vector<int>& vendorIds) {
  const int maxId = vendorIds.empty() ? 0 : *std::max_element(vendorIds.begin(), vendorIds.end());
  // Ids 2 and 5 give "01001"; the clamp keeps a negative highest id from turning into a huge
  // length.
  std::string out(static_cast<size_t>(std::max(maxId, 0)), '0');
  for (int id : vendorIds)
    if (id >= 1) out[static_cast<size_t>(id - 1)] = '1';
  return out;
}

std::map<std::string, std::string> TcString::Keys(const TcConsent& c) {
  // The custom purpose keys are empty to match the zero count that Encode writes.
  return {{"IABTCF_CmpSdkID", std::to_string(c.cmpId)},
          {"IABTCF_CmpSdkVersion", std::to_string(c.cmpVersion)},
          {"IABTCF_PolicyVersion", std::to_string(c.policyVersion)},
          {"IABTCF_gdprApplies", "1"},
          {"IABTCF_PublisherCC", c.publisherCountry},
          {"IABTCF_PurposeOneTreatment", c.purposeOneTreatment ? "1" : "0"},
          {"IABTCF_UseNonStandardTexts", c.useNonStandardTexts ? "1" : "0"},
          {"IABTCF_TCString", Encode(c)},
          {"IABTCF_VendorConsents", VendorBits(c.vendorConsents)},
          {"IABTCF_VendorLegitimateInterests", VendorBits(c.vendorLegitimateInterests)},
          {"IABTCF_PurposeConsents", Bits(c.purposeConsents)},
          {"IABTCF_PurposeLegitimateInterests", Bits(c.purposeLegitimateInterests)},
          {"IABTCF_SpecialFeaturesOptIns", Bits(c.specialFeatureOptIns)},
          {"IABTCF_PublisherConsent", Bits(c.publisherConsents)},
          {"IABTCF_PublisherLegitimateInterests", Bits(c.publisherLegitimateInterests)},
          {"IABTCF_PublisherCustomPurposesConsents", ""},
          {"IABTCF_PublisherCustomPurposesLegitimateInterests", ""}};
}

}  // namespace platform
