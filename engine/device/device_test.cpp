/*
 * Checks language lookup and the address filter with tables of inputs and expected answers,
 * calling the free functions and the static check directly, so no device is built. A new rule is
 * covered by adding a row.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using L = SystemLanguage;

TEST(SystemLanguage, NamesAndLocaleCodesMapToOurLanguages) {
  struct Case {
    const char* name;
    SystemLanguage language;
  };
  // Rows near the end hold the edges: "zh-Hant-CN" lets script beat region because it comes first,
  // "C.UTF-8" loses its encoding and still matches nothing, and "english_" is no longer a full
  // name while "english" is not a code.
  const Case cases[] = {
      {"French", L::French},
      {"french", L::French},
      {" ChineseTraditional ", L::ChineseTraditional},
      {"CHINESESIMPLIFIED", L::ChineseSimplified},
      {"Chinese", L::Chinese},
      {"fr", L::French},
      {"fr_FR.UTF-8", L::French},
      {"de_DE@euro", L::German},
      {"en_US.UTF-8", L::English},
      {"ko_KR", L::Korean},
      {"ja-JP", L::Japanese},
      {"ru_RU.KOI8-R", L::Russian},
      {"es_MX", L::Spanish},
      {"it_IT", L::Italian},
      {"pt_BR", L::Portuguese},
      {"pt-PT", L::Portuguese},
      {"uk", L::Ukrainian},
      {"uk_UA.UTF-8", L::Ukrainian},
      {"vi", L::Vietnamese},
      {"zh", L::Chinese},
      {"zh_CN.UTF-8", L::ChineseSimplified},
      {"zh_SG", L::ChineseSimplified},
      {"zh-Hans", L::ChineseSimplified},
      {"zh_TW", L::ChineseTraditional},
      {"zh_HK.UTF-8", L::ChineseTraditional},
      {"zh-Hant", L::ChineseTraditional},
      {"zh-Hant-CN", L::ChineseTraditional},
      {"C", L::Unknown},
      {"POSIX", L::Unknown},
      {"C.UTF-8", L::Unknown},
      {"", L::Unknown},
      {"nl_NL", L::Unknown},
      {"Klingon", L::Unknown},
      {"english_", L::Unknown},
  };
  for (const Case& c : cases) {
    // Streaming the input names the failing row, and EXPECT lets the remaining rows run.
    EXPECT_EQ(SystemLanguageFromName(c.name), c.language) << '"' << c.name << '"';
  }
}

TEST(SystemLanguage, EveryLanguageReadsBackFromItsName) {
  // Relies on the enumerators being contiguous, with Italian last; a language added after it is
  // not visited until this bound moves.
  for (int i = static_cast<int>(L::Unknown); i <= static_cast<int>(L::Italian); ++i) {
    const auto language = static_cast<SystemLanguage>(i);
    EXPECT_EQ(SystemLanguageFromName(ToString(language)), language) << ToString(language);
  }
  EXPECT_EQ(ToString(L::ChineseTraditional), "ChineseTraditional");
}

TEST(Device, OnlyWebAndMailAddressesAreOpenable) {
  struct Case {
    // A std::string rather than a char pointer, so the row with an embedded NUL keeps the bytes
    // after it.
    std::string url;
    bool openable;
  };
  // The last row is 20 characters plus 5000, so 5020 bytes, and fails on length alone.
  const Case cases[] = {
      {"https://arenhold.io/privacy", true},
      {"http://arenhold.io", true},
      {"HTTPS://arenhold.io/a?b=1&c=2;d", true},
      {"mailto:support@arenhold.io?subject=Hi%20there", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"; rm -rf /", false},
      {"https://arenhold.io/a b", false},
      {"https://arenhold.io/\n--new-window", false},
      {std::string("https://arenhold.io/") + '\0' + "x", false},
      {"https:", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https:arenhold.io", false},
      {"mailto:", false},
      {"--help", false},
      {"arenhold.io", false},
      {"", false},
      {"https://arenhold.io/" + std::string(5000, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::IsOpenableUrl(c.url), c.openable) << c.url;
}

}  // namespace
}  // namespace engine
