// The consent platform's IABTCF_ values read back the way any TCF v2.2 reader reads them. The reader
// below is written from the framework's published layout of the TC string (fields, widths and order of
// the core and publisher segments, base64url without padding), not from the platform's encoder.

#include "platform/consent/local_consent_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/device/scripted_device.h"
#include "engine/loop/engine.h"
#include "engine/settings/settings.h"
#include "platform/consent/consent_preferences.h"

namespace platform {
namespace {

// Unpacks a whole segment into single bits up front, then hands out fields from the left through
// one cursor. The layout has no field names, so callers must read in its exact order: one skipped
// or misjudged width shifts every later field. `bad` stays set once raised.
class TcReader {
 public:
  explicit TcReader(const std::string& segment) {
    for (char c : segment) {
      // Stays -1 for a character outside the base64url alphabet. That includes '=' and the '.'
      // between segments, so the text must be split first.
      int v = -1;
      if (c >= 'A' && c <= 'Z') v = c - 'A';
      if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
      if (c >= '0' && c <= '9') v = c - '0' + 52;
      if (c == '-') v = 62;
      if (c == '_') v = 63;
      if (v < 0) {
        bad = true;
        return;
      }
      // Highest bit first: 'C' has the value 2 and becomes 000010, which a six-bit Int reads back
      // as 2.
      for (int b = 5; b >= 0; --b) bits_.push_back((v >> b) & 1);
    }
  }
  int64_t Int(int width) {
    int64_t v = 0;
    for (int i = 0; i < width; ++i) {
      // Running out of bits gives 0, not the part read so far. As 0 is also a valid field value,
      // only `bad` tells the two apart.
      if (at_ >= bits_.size()) {
        bad = true;
        return 0;
      }
      v = v << 1 | bits_[at_++];
    }
    return v;
  }
  std::string Bits(int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out += Int(1) ? '1' : '0';
    return out;
  }
  std::string Letters() {
    std::string out;
    // Each letter is six bits counted from 'A', so "EN" is stored as 4 and 13. Two statements keep
    // the reads in order.
    out += static_cast<char>('A' + Int(6));
    out += static_cast<char>('A' + Int(6));
    return out;
  }
  // A vendor section as bits "1"/"0" for vendors 1..MaxVendorId, from a bit field or a range list.
  std::string Vendors() {
    const int64_t maxId = Int(16);
    const bool isRange = Int(1) == 1;
    if (!isRange) return Bits(static_cast<int>(maxId));
    // Starts with every vendor refused; the entries then switch on single ids or inclusive ranges.
    // With a maximum of 25 and entries 2, 8 and 25, the ones land at indexes 1, 7 and 24.
    std::string out(static_cast<size_t>(maxId), '0');
    const int64_t entries = Int(12);
    for (int64_t e = 0; e < entries; ++e) {
      const bool isARange = Int(1) == 1;
      const int64_t start = Int(16);
      const int64_t end = isARange ? Int(16) : start;
      // Ids count from 1, so this check keeps `id - 1` inside the string below.
      if (start < 1 || end > maxId || end < start) {
        bad = true;
        return out;
      }
      for (int64_t id = start; id <= end; ++id) out[static_cast<size_t>(id - 1)] = '1';
    }
    return out;
  }
  // Only zero bits may follow, and fewer than a byte's worth plus the base64 rounding.
  bool OnlyPaddingLeft() const {
    for (size_t i = at_; i < bits_.size(); ++i)
      if (bits_[i]) return false;
    return bits_.size() - at_ < 8 + 6;
  }
  bool bad = false;

 private:
  std::vector<int> bits_;
  size_t at_ = 0;
};

// Gives one part more than there are marks, empty parts included; text without a mark comes back
// as a single part.
std::vector<std::string> Split(const std::string& text, char mark) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot; (dot = text.find(mark, start)) != std::string::npos; start = dot + 1)
    parts.push_back(text.substr(start, dot - start));
  parts.push_back(text.substr(start));
  return parts;
}

TEST(LocalConsentPlatform, TheConsentStringIsATcfCoreStringTheOtherKeysAgreeWith) {
  engine::Engine engine;
  engine::ScriptedDevice device;
  // The time of day is deliberately not midnight: if it leaked into the string, the value would be
  // 565300 deciseconds above the expected day.
  device.SetUtcNow(engine::DateTime(2024, 3, 7, 15, 42, 10, engine::DateTimeKind::Utc));
  engine.SetDevice(&device);
  // Midnight of the same date in tenths of a second: 19789 days after the epoch, times 864000, is
  // 17097696000.
  const int64_t day = (engine::DateTime(2024, 3, 7, engine::DateTimeKind::Utc) -
                       engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc))
                          .Ticks() /
                      engine::TimeSpan::kTicksPerSecond * 10;
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept all" : "refuse all");
    engine::Settings settings;
    // No folder is given, so each answer starts from empty preferences held in memory, and the
    // keys of one pass cannot satisfy the other.
    ConsentPreferences preferences;
    LocalConsentPlatform consent(settings, preferences);
    std::string error;
    ASSERT_TRUE(consent.Answer(accept, error)) << error;
    auto key = [&](const char* name) { return preferences.GetString(name); };

    const std::vector<std::string> segments = Split(key("IABTCF_TCString"), '.');
    // Stops the test here on a mismatch, because both segments are indexed below.
    ASSERT_EQ(segments.size(), 2u);
    TcReader core(segments[0]);
    EXPECT_EQ(core.Int(6), 2);                // Version
    EXPECT_EQ(core.Int(36), day);             // Created, to the day
    EXPECT_EQ(core.Int(36), day);             // LastUpdated
    const int64_t cmpId = core.Int(12);       // CmpId
    const int64_t cmpVersion = core.Int(12);  // CmpVersion
    EXPECT_GT(cmpId, 1);
    EXPECT_GE(cmpVersion, 1);
    EXPECT_GE(core.Int(6), 0);                // ConsentScreen
    EXPECT_EQ(core.Letters(), "EN");          // ConsentLanguage
    EXPECT_GE(core.Int(12), 1);               // VendorListVersion
    EXPECT_EQ(core.Int(6), 4);                // TcfPolicyVersion: v2.2
    EXPECT_EQ(core.Int(1), 1);                // IsServiceSpecific
    const int64_t nonStandard = core.Int(1);  // UseNonStandardTexts
    const std::string specialFeatures = core.Bits(12);
    const std::string purposes = core.Bits(24);
    const std::string purposesLi = core.Bits(24);
    const int64_t purposeOne = core.Int(1);  // PurposeOneTreatment
    const std::string publisherCc = core.Letters();
    const std::string vendors = core.Vendors();
    const std::string vendorsLi = core.Vendors();
    EXPECT_EQ(core.Int(12), 0);  // NumPubRestrictions
    // Checked after the last read: a string cut short would read as zeros and could still pass the
    // comparison with 0 above.
    EXPECT_FALSE(core.bad);
    EXPECT_TRUE(core.OnlyPaddingLeft());

    // Each segment is encoded on its own and starts at its own first bit, hence a second reader.
    TcReader publisher(segments[1]);
    EXPECT_EQ(publisher.Int(3), 3);  // SegmentType: publisher purposes
    const std::string publisherPurposes = publisher.Bits(24);
    const std::string publisherLi = publisher.Bits(24);
    EXPECT_EQ(publisher.Int(6), 0);  // NumCustomPurposes
    EXPECT_FALSE(publisher.bad);
    EXPECT_TRUE(publisher.OnlyPaddingLeft());

    // The answer itself.
    const std::string eleven(11, accept ? '1' : '0');
    // The field is 24 bits wide, but the form answers 11 purposes, so the last 13 must be zero.
    EXPECT_EQ(purposes, eleven + std::string(13, '0'));
    EXPECT_EQ(publisherPurposes, purposes);
    // Vendor consent follows purpose 1, which "accept all" grants and "refuse all" withholds.
    EXPECT_EQ(vendors.find('1') != std::string::npos, accept);
    EXPECT_EQ(specialFeatures.substr(0, 2), accept ? "11" : "00");
    // No legitimate interest for purposes 1 and 3 to 6 (v2.2); none at all after "refuse all".
    for (int purpose : {1, 3, 4, 5, 6}) EXPECT_EQ(purposesLi[purpose - 1], '0') << purpose;
    // Index 1 is purpose 2, which may rest on legitimate interest, so it is set as soon as
    // something was accepted.
    EXPECT_EQ(purposesLi[1], accept ? '1' : '0');

    // The keys say what the string says.
    EXPECT_EQ(key("IABTCF_CmpSdkID"), std::to_string(cmpId));
    EXPECT_EQ(key("IABTCF_CmpSdkVersion"), std::to_string(cmpVersion));
    EXPECT_EQ(key("IABTCF_PolicyVersion"), "4");
    EXPECT_EQ(key("IABTCF_gdprApplies"), "1");
    EXPECT_EQ(key("IABTCF_PublisherCC"), publisherCc);
    EXPECT_EQ(key("IABTCF_PurposeOneTreatment"), std::to_string(purposeOne));
    EXPECT_EQ(key("IABTCF_UseNonStandardTexts"), std::to_string(nonStandard));
    // The key holds only the 11 purposes in use, while the string pads them to 24.
    EXPECT_EQ(key("IABTCF_PurposeConsents"), purposes.substr(0, 11));
    EXPECT_EQ(key("IABTCF_PurposeLegitimateInterests"), purposesLi.substr(0, 11));
    EXPECT_EQ(key("IABTCF_SpecialFeaturesOptIns"), specialFeatures.substr(0, 2));
    // Compared whole, so the key must be exactly as long as the highest vendor id in the string.
    EXPECT_EQ(key("IABTCF_VendorConsents"), vendors);
    EXPECT_EQ(key("IABTCF_VendorLegitimateInterests"), vendorsLi);
    EXPECT_EQ(key("IABTCF_PublisherConsent"), publisherPurposes.substr(0, 11));
    EXPECT_EQ(key("IABTCF_PublisherLegitimateInterests"), publisherLi.substr(0, 11));
  }
}

}  // namespace
}  // namespace platform
