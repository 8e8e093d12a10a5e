/*
 * Checks how locale names become cultures: the separators picked for known and unknown names, the
 * normalized spelling, the refusal of malformed names, the consistency of the built-in table and
 * the precedence of the locale variables. Most tests run a list of inputs through
 * Culture::FromName and add the input to the failure message. Only the last test touches the
 * process environment, through a guard that restores it.
 */
#include "engine/text/culture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace engine {
namespace {

struct NameCase {
  std::string_view input;
  std::string_view name;
  std::string_view decimal;
  std::string_view group;
};

// Covers the three outcomes of the lookup: a region with its own row (fr-CA), a region that falls
// back to its language (en-US, de-LU), and no row at all (xx-YY). The name keeps its region in
// each case.
TEST(Culture, FromNameKnowsThePlayersCultures) {
  const NameCase cases[] = {
      {"en-US", "en-US", ".", ","},
      {"de-DE", "de-DE", ",", "."},
      {"fr-FR", "fr-FR", ",", "\u202F"},
      {"fr", "fr", ",", "\u202F"},
      {"fr-CA", "fr-CA", ",", "\u00A0"},
      {"ru-RU", "ru-RU", ",", "\u00A0"},
      {"uk-UA", "uk-UA", ",", "\u00A0"},
      {"pt-BR", "pt-BR", ",", "."},
      {"pt-PT", "pt-PT", ",", "\u00A0"},
      {"es-ES", "es-ES", ",", "."},
      {"es-MX", "es-MX", ".", ","},
      {"es-419", "es-419", ".", ","},
      {"ko-KR", "ko-KR", ".", ","},
      {"ja-JP", "ja-JP", ".", ","},
      {"zh-CN", "zh-CN", ".", ","},
      {"vi-VN", "vi-VN", ",", "."},
      {"de-CH", "de-CH", ".", "\u2019"},
      {"de-LU", "de-LU", ",", "."},  // unknown region: the language's usual separators
      {"xx-YY", "xx-YY", ".", ","},  // unknown language: invariant separators
  };
  for (const NameCase& c : cases) {
    const Culture culture = Culture::FromName(c.input);
    EXPECT_EQ(culture.name, c.name) << c.input;
    EXPECT_EQ(culture.decimalSeparator, c.decimal) << c.input;
    EXPECT_EQ(culture.groupSeparator, c.group) << c.input;
  }
}

TEST(Culture, FromNameReadsPosixNamesAndTagsInAnyCase) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"de_DE.UTF-8", "de-DE"},    {"DE-de", "de-DE"},           {"  en-GB  ", "en-GB"},
      {"sr_RS@latin", "sr-RS"},    {"zh-hans-cn", "zh-Hans-CN"}, {"de_DE.ISO-8859-1@euro", "de-DE"},
      {"ca-ES-valencia", "ca-ES"}, {"en-US-u-nu-latn", "en-US"},
  };
  // Only the name is compared here; the line below checks once that the separators agree as well.
  for (const auto& [input, name] : cases) EXPECT_EQ(Culture::FromName(input).name, name) << input;
  EXPECT_EQ(Culture::FromName("de_DE.UTF-8"), Culture::FromName("de-DE"));
}

TEST(Culture, InvariantNamesAndGarbageGiveTheInvariantCulture) {
  // The inputs fail at different steps: "C.UTF-8" is cut to "C", "de-", "-DE" and "de--DE" contain
  // an empty tag, "d" and "toolong" have no valid language length, and the space and the accented
  // letter are not ASCII letters or digits.
  for (std::string_view input : {"", "C", "POSIX", "invariant", "Invariant", "C.UTF-8", "!!", "de-", "-DE",
                                 "12-34", "d", "toolong-DE", "de--DE", "de DE", "de-D\u00C9"}) {
    // Compares whole cultures, so a refused text must not survive as the name, unlike an unknown
    // language.
    EXPECT_EQ(Culture::FromName(input), Culture::Invariant()) << input;
  }
  EXPECT_EQ(Culture::Invariant().name, "");
  EXPECT_EQ(Culture::Invariant().decimalSeparator, ".");
  EXPECT_EQ(Culture::Invariant().groupSeparator, ",");
}

TEST(Culture, EveryBuiltInCultureKeepsItsSeparatorsApart) {
  std::set<std::string> names;
  for (const Culture& culture : Culture::BuiltIn()) {
    // A second row for the same name could never be found, since the lookup stops at the first
    // match.
    EXPECT_TRUE(names.insert(culture.name).second) << "twice: " << culture.name;
    EXPECT_TRUE(culture.decimalSeparator == "." || culture.decimalSeparator == ",") << culture.name;
    EXPECT_FALSE(culture.groupSeparator.empty()) << culture.name;
    // With equal separators a text such as "1.234" could be read two ways.
    EXPECT_NE(culture.decimalSeparator, culture.groupSeparator) << culture.name;
    // The round trip fails for a row in the wrong case: a region written "ch" would come back as
    // "CH".
    EXPECT_EQ(Culture::FromName(culture.name), culture);
  }
}

TEST(Culture, LocaleVariablesArePickedInTheCLibrarysOrder) {
  EXPECT_EQ(Culture::FromLocaleVariables("", "", ""), Culture::Invariant());
  EXPECT_EQ(Culture::FromLocaleVariables("", "", "ru_RU.UTF-8").name, "ru-RU");
  EXPECT_EQ(Culture::FromLocaleVariables("", "de_DE.UTF-8", "en_US.UTF-8").name, "de-DE");
  EXPECT_EQ(Culture::FromLocaleVariables("fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8").name, "fr-FR");
  // A set "C" is a choice of its own and must hide the German LC_NUMERIC.
  EXPECT_EQ(Culture::FromLocaleVariables("C", "de_DE.UTF-8", ""), Culture::Invariant());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  // Null for `value` unsets the variable. The old value is copied because setenv may invalidate
  // the pointer that getenv returned.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Not copied, so the name must outlive the object; the test passes literals.
  const char* name_;
  // Empty when the variable was not set, which differs from being set to an empty text.
  std::optional<std::string> old_;
};

TEST(Culture, FromSystemLocaleReadsTheEnvironment) {
  // Unset first, or an LC_ALL on the machine running the test would override the two below.
  ScopedEnvironment all("LC_ALL", nullptr);
  ScopedEnvironment numeric("LC_NUMERIC", "pt_BR.UTF-8");
  ScopedEnvironment lang("LANG", "en_US.UTF-8");
  EXPECT_EQ(Culture::FromSystemLocale().name, "pt-BR");
}

}  // namespace
}  // namespace engine
