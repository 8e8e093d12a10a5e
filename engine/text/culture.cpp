/*
 * Turns a locale name into the decimal and group separators used to write numbers. A name comes
 * straight from the caller or from the process's environment variables, and both paths end in the
 * same parser, which splits it into language, script and region and rebuilds it in one spelling.
 * Language and region then pick a row of a constant table, falling back from the region to the
 * language and from there to the invariant separators. Malformed names give the invariant culture
 * rather than an error. The table can also be listed as ready-made cultures.
 */
#include "engine/text/culture.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// In UTF-8 these three take two or three bytes each, so a separator has to be handled as a string,
// not as a single char.
constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";
constexpr std::string_view kApostrophe = "\u2019";

// The views point at string literals, so rows own nothing and can be constexpr.
struct Separators {
  std::string_view language;
  std::string_view region;  // "" for the language's usual region
  std::string_view decimal;
  std::string_view group;
};

// The cultures a player may have, with the separators their platforms show. A language's first row has
// no region and stands for every region not listed after it.
constexpr std::array kCultures = {
    Separators{"en", "", ".", ","},
    Separators{"en", "ZA", ",", kNoBreakSpace},
    Separators{"de", "", ",", "."},
    Separators{"de", "AT", ",", kNoBreakSpace},
    Separators{"de", "CH", ".", kApostrophe},
    Separators{"de", "LI", ".", kApostrophe},
    Separators{"fr", "", ",", kNarrowNoBreakSpace},
    Separators{"fr", "CA", ",", kNoBreakSpace},
    Separators{"it", "", ",", "."},
    Separators{"it", "CH", ".", kApostrophe},
    Separators{"es", "", ",", "."},
    Separators{"es", "MX", ".", ","},
    Separators{"es", "US", ".", ","},
    Separators{"es", "419", ".", ","},
    Separators{"pt", "", ",", "."},
    Separators{"pt", "PT", ",", kNoBreakSpace},
    Separators{"nl", "", ",", "."},
    Separators{"ca", "", ",", "."},
    Separators{"da", "", ",", "."},
    Separators{"sv", "", ",", kNoBreakSpace},
    Separators{"nb", "", ",", kNoBreakSpace},
    Separators{"no", "", ",", kNoBreakSpace},
    Separators{"fi", "", ",", kNoBreakSpace},
    Separators{"pl", "", ",", kNoBreakSpace},
    Separators{"cs", "", ",", kNoBreakSpace},
    Separators{"sk", "", ",", kNoBreakSpace},
    Separators{"hu", "", ",", kNoBreakSpace},
    Separators{"ro", "", ",", "."},
    Separators{"bg", "", ",", kNoBreakSpace},
    Separators{"hr", "", ",", "."},
    Separators{"sr", "", ",", "."},
    Separators{"sl", "", ",", "."},
    Separators{"el", "", ",", "."},
    Separators{"tr", "", ",", "."},
    Separators{"ru", "", ",", kNoBreakSpace},
    Separators{"uk", "", ",", kNoBreakSpace},
    Separators{"lt", "", ",", kNoBreakSpace},
    Separators{"lv", "", ",", kNoBreakSpace},
    Separators{"et", "", ",", kNoBreakSpace},
    Separators{"id", "", ",", "."},
    Separators{"vi", "", ",", "."},
    Separators{"ms", "", ".", ","},
    Separators{"fil", "", ".", ","},
    Separators{"th", "", ".", ","},
    Separators{"ja", "", ".", ","},
    Separators{"ko", "", ".", ","},
    Separators{"zh", "", ".", ","},
    Separators{"hi", "", ".", ","},
    Separators{"he", "", ".", ","},
};

// Plain range checks give the same answer whatever C locale the process has set, and the bytes of
// non-ASCII characters fail them.
bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True for an empty text, so a caller that needs at least one character checks for that itself.
bool AllOf(std::string_view text, bool (*test)(char)) {
  for (char c : text) {
    if (!test(c)) return false;
  }
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLower(a[i]) != ToLower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// An exact region match wins at once; otherwise the language's row without a region is returned,
// or null when the language has no row. With "de", region "CH" finds its own row, while "LU" gets
// the plain "de" one. Both arguments must already be in the table's letter case.
const Separators* Find(std::string_view language, std::string_view region) {
  const Separators* usual = nullptr;
  for (const Separators& row : kCultures) {
    if (row.language != language) continue;
    if (row.region == region) return &row;
    if (row.region.empty() && usual == nullptr) usual = &row;
  }
  return usual;
}

}  // namespace

// Built on the first call and alive until the program ends, so the reference may be kept.
const Culture& Culture::Invariant() {
  static const Culture invariant{"", ".", ","};
  return invariant;
}

Culture Culture::FromName(std::string_view name) {
  name = Trim(name);
  // POSIX names carry a code set and a modifier ("de_DE.UTF-8@euro") that say nothing about numbers.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX" || EqualsIgnoringCase(name, "invariant")) {
    return Invariant();
  }

  std::string language;
  std::string script;
  std::string region;
  size_t index = 0;
  size_t start = 0;
  // The bound is <= so that a trailing separator is seen as an empty tag: "de-" comes back with
  // start at 3, equal to the size, and is rejected. For "de" start becomes 3, past the size of 2,
  // and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find_first_of("-_", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view tag = name.substr(start, end - start);
    if (tag.empty() || tag.size() > 8 ||
        !AllOf(tag, [](char c) { return IsAsciiAlpha(c) || IsAsciiDigit(c); })) {
      return Invariant();
    }
    // The first tag must be a language of two or three letters; without one the whole name is
    // refused.
    if (index == 0) {
      if (tag.size() < 2 || tag.size() > 3 || !AllOf(tag, IsAsciiAlpha)) return Invariant();
      for (char c : tag) language += ToLower(c);
    } else if (tag.size() == 4 && AllOf(tag, IsAsciiAlpha) && script.empty() && region.empty()) {
      // Casing is normalised as the tags are read, so "zh_hant_tw" becomes "zh-Hant-TW".
      script += ToUpper(tag[0]);
      for (char c : tag.substr(1)) script += ToLower(c);
    } else if (((tag.size() == 2 && AllOf(tag, IsAsciiAlpha)) ||
                (tag.size() == 3 && AllOf(tag, IsAsciiDigit))) &&
               region.empty()) {
      for (char c : tag) region += ToUpper(c);
    }
    // Variants and extensions ("-valencia", "-u-nu-latn") do not change the separators.
    start = end + 1;
    ++index;
  }

  // The script stays in the name but takes no part in the lookup: "zh-Hant-TW" uses the "zh" row.
  Culture culture;
  culture.name = language;
  if (!script.empty()) culture.name += "-" + script;
  if (!region.empty()) culture.name += "-" + region;
  if (const Separators* row = Find(language, region)) {
    culture.decimalSeparator = row->decimal;
    culture.groupSeparator = row->group;
  } else {
    // A well-formed name of an unlisted language keeps its own name and borrows only the
    // separators.
    culture.decimalSeparator = Invariant().decimalSeparator;
    culture.groupSeparator = Invariant().groupSeparator;
  }
  return culture;
}

// Keeps the table's order. Names are joined with "-", as in "es-419", the same form FromName
// produces.
std::vector<Culture> Culture::BuiltIn() {
  std::vector<Culture> cultures;
  cultures.reserve(kCultures.size());
  for (const Separators& row : kCultures) {
    std::string name(row.language);
    if (!row.region.empty()) name.append("-").append(row.region);
    cultures.push_back({std::move(name), std::string(row.decimal), std::string(row.group)});
  }
  return cultures;
}

Culture Culture::FromLocaleVariables(std::string_view lcAll, std::string_view lcNumeric,
                                     std::string_view lang) {
  // The first variable that isn't empty decides alone, even if its name is unusable: "C" in lcAll
  // gives the invariant culture although lang says "de_DE".
  for (std::string_view value : {lcAll, lcNumeric, lang}) {
    if (!value.empty()) return FromName(value);
  }
  return Invariant();
}

Culture Culture::FromSystemLocale() {
  auto read = [](const char* variable) -> std::string_view {
    const char* value = std::getenv(variable);
    // getenv returns null for an unset variable, and a string_view must not be built from null;
    // unset thus counts the same as empty.
    return value != nullptr ? value : "";
  };
  return FromLocaleVariables(read("LC_ALL"), read("LC_NUMERIC"), read("LANG"));
}

}  // namespace engine
