// The readers of number texts declared in number_format.h.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/decimal_reader.h"
#include "engine/text/number_format.h"

namespace engine {
namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";
constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kInfinitySign = "\u221E";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The byte length of the space that starts `text`: ASCII white space or one of the no-break spaces that
// cultures put between digit groups. 0 when there is none.
size_t LeadingSpace(std::string_view text) {
  if (text.empty()) return 0;
  if (IsAsciiSpace(text.front())) return 1;
  if (text.starts_with(kNoBreakSpace)) return kNoBreakSpace.size();
  if (text.starts_with(kNarrowNoBreakSpace)) return kNarrowNoBreakSpace.size();
  return 0;
}

std::string_view TrimSpaces(std::string_view text) {
  while (size_t length = LeadingSpace(text)) text.remove_prefix(length);
  for (;;) {
    if (!text.empty() && IsAsciiSpace(text.back())) {
      text.remove_suffix(1);
    } else if (text.ends_with(kNoBreakSpace)) {
      text.remove_suffix(kNoBreakSpace.size());
    } else if (text.ends_with(kNarrowNoBreakSpace)) {
      text.remove_suffix(kNarrowNoBreakSpace.size());
    } else {
      return text;
    }
  }
}

std::string_view TrimAsciiSpaces(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lowerWord[i]) return false;
  }
  return true;
}

// Takes a leading sign off `text`; true when it was a minus.
bool TakeSign(std::string_view& text, bool acceptMinusSign) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  } else if (text.starts_with('-')) {
    text.remove_prefix(1);
    return true;
  } else if (acceptMinusSign && text.starts_with(kMinusSign)) {
    text.remove_prefix(kMinusSign.size());
    return true;
  }
  return false;
}

std::optional<double> ReadWord(std::string_view text, bool negative, bool acceptInfinitySign) {
  const double infinity = std::numeric_limits<double>::infinity();
  if (EqualsIgnoringCase(text, "infinity") || (acceptInfinitySign && text == kInfinitySign)) {
    return negative ? -infinity : infinity;
  }
  if (EqualsIgnoringCase(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
  return std::nullopt;
}

// "e" already taken: an optional sign and at least one digit, up to the end of the text.
bool ReadExponent(std::string_view text, DecimalReader& reader) {
  if (text.starts_with('+') || text.starts_with('-')) {
    reader.SetExponentNegative(text.front() == '-');
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    reader.AddExponentDigit(c);
  }
  return true;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text, const Culture& culture) {
  text = TrimSpaces(text);
  const bool negative = TakeSign(text, true);
  if (!text.empty() && !IsDigit(text.front()) && text.front() != '.' && text.front() != ',') {
    return ReadWord(text, negative, true);
  }

  // Where the exponent starts, and which of '.' and ',' is the decimal separator and which groups.
  size_t exponentAt = std::string_view::npos;
  size_t dots = 0, commas = 0, lastDot = 0, lastComma = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      ++dots;
      lastDot = i;
    } else if (c == ',') {
      ++commas;
      lastComma = i;
    } else if (c == 'e' || c == 'E') {
      exponentAt = i;
      break;
    }
  }
  const std::string_view mantissa = text.substr(0, exponentAt);
  char decimal = 0;
  char group = 0;
  if (dots > 0 && commas > 0) {
    decimal = lastDot > lastComma ? '.' : ',';
    group = decimal == '.' ? ',' : '.';
    if ((decimal == '.' ? dots : commas) != 1) return std::nullopt;
  } else if (dots > 0) {
    (dots == 1 ? decimal : group) = '.';
  } else if (commas > 0) {
    (commas == 1 ? decimal : group) = ',';
  }
  // A culture whose groups are '.' or ',' is covered by the rule above; others ("'", U+2019) are
  // accepted as they are.
  std::string_view cultureGroup = culture.groupSeparator;
  if (cultureGroup == "." || cultureGroup == ",") cultureGroup = {};

  DecimalReader reader;
  bool inFraction = false;
  bool afterDigit = false;
  for (size_t i = 0; i < mantissa.size();) {
    const char c = mantissa[i];
    if (IsDigit(c)) {
      inFraction ? reader.AddFractionDigit(c) : reader.AddIntegerDigit(c);
      afterDigit = true;
      ++i;
      continue;
    }
    if (c != 0 && c == decimal) {
      inFraction = true;
      afterDigit = false;
      ++i;
      continue;
    }
    const std::string_view rest = mantissa.substr(i);
    size_t length = 0;
    if (c != 0 && c == group) {
      length = 1;
    } else if (c == ' ' || rest.starts_with(kNoBreakSpace) || rest.starts_with(kNarrowNoBreakSpace)) {
      length = LeadingSpace(rest);
    } else if (!cultureGroup.empty() && rest.starts_with(cultureGroup)) {
      length = cultureGroup.size();
    }
    // A group separator stands between two digits of the integer part.
    if (length == 0 || inFraction || !afterDigit || length >= rest.size() || !IsDigit(rest[length])) {
      return std::nullopt;
    }
    afterDigit = false;
    i += length;
  }
  if (!reader.HasDigits()) return std::nullopt;
  if (exponentAt != std::string_view::npos && !ReadExponent(text.substr(exponentAt + 1), reader)) {
    return std::nullopt;
  }
  return reader.Value(negative);
}

std::optional<double> ParseInvariant(std::string_view text) {
  text = TrimAsciiSpaces(text);
  const bool negative = TakeSign(text, false);
  if (!text.empty() && !IsDigit(text.front()) && text.front() != '.') return ReadWord(text, negative, false);

  DecimalReader reader;
  bool inFraction = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      inFraction ? reader.AddFractionDigit(c) : reader.AddIntegerDigit(c);
    } else if (c == '.' && !inFraction) {
      inFraction = true;
    } else if (c == ',' && !inFraction && reader.HasDigits()) {
      // Groups may stand anywhere after the first digit of the integer part; their sizes are not
      // checked ("1,2,3" is 123), as invariant reads have always done.
    } else {
      break;
    }
  }
  if (!reader.HasDigits()) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    if (!ReadExponent(text.substr(i + 1), reader)) return std::nullopt;
  }
  return reader.Value(negative);
}

std::optional<int32_t> ParseInt32(std::string_view text) {
  text = TrimAsciiSpaces(text);
  const bool negative = TakeSign(text, false);
  if (text.empty()) return std::nullopt;
  int64_t magnitude = 0;
  constexpr int64_t kBeyond = int64_t{1} << 32;  // past the range either way; stops growing there
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = std::min(magnitude * 10 + (c - '0'), kBeyond);
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace engine
