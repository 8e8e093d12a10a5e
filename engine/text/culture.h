#pragma once
// What number texts look like in one locale: the decimal and the group separator. The game takes it
// from the OS locale or from a setting and hands it to the number formats; "" names the invariant
// culture, in which numbers are saved and sent.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Culture {
  std::string name;              // "en-US", "de-DE", "fr"; "" for the invariant culture
  std::string decimalSeparator;  // "." or "," (UTF-8 text)
  std::string groupSeparator;    // "," "." "\u00A0" "\u202F" "\u2019" ...

  // "." and ",".
  static const Culture& Invariant();
  // Accepts language tags and POSIX locale names, in any case: "de-DE", "de_DE.UTF-8", "sr_RS@latin",
  // "zh-Hans-CN", "fr". A known language with an unknown region takes the language's usual separators;
  // an unknown language keeps its name with the invariant separators; "", "C", "POSIX", "invariant"
  // and names that are not locale names at all give the invariant culture.
  static Culture FromName(std::string_view name);
  // The first set of LC_ALL, LC_NUMERIC and LANG (the order in which the C library looks), through
  // FromName; the invariant culture when none is set.
  static Culture FromSystemLocale();
  // The same choice from given values, so that it can be checked without touching the environment.
  static Culture FromLocaleVariables(std::string_view lcAll, std::string_view lcNumeric,
                                     std::string_view lang);

  // Every culture of the built-in table ("de", "de-CH", ...), for settings screens.
  static std::vector<Culture> BuiltIn();

  bool operator==(const Culture&) const = default;
};

}  // namespace engine
