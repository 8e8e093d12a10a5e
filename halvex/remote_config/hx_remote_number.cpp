/*
 * Reads a number from text without looking at the device's culture: the blanks go first, then the
 * sign, then the count and order of dots and commas decide which mark groups digits and which
 * starts the decimals. The digits are rebuilt in plain form with a dot, and engine::ParseInvariant
 * does the conversion. A refusal returns nothing and, when the caller passed a string for it, a
 * reason.
 */
#include "halvex/remote_config/hx_remote_number.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/text/number_format.h"

namespace halvex {
namespace {

// Spaces, tabs and the no-break spaces some cultures group digits with.
std::string WithoutBlanks(std::string_view text) {
  // Blanks go wherever they stand, not only at the ends, and their spacing is not checked: "1
  // 000,5" becomes "1000,5" and "1 2" becomes "12".
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (text.substr(i, 2) == "\xC2\xA0") {  // U+00A0
      ++i;
      continue;
    }
    if (text.substr(i, 3) == "\xE2\x80\xAF" || text.substr(i, 3) == "\xE2\x80\x89") {  // U+202F, U+2009
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

// Empty text does not count as digits, which is what refuses "1." and the empty group in "1,,000".
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// "1,234,567" with `mark` ',': a first group of one to three digits, then groups of three.
std::optional<std::string> Ungrouped(std::string_view digits, char mark) {
  std::string out;
  size_t at = 0;
  for (bool first = true;; first = false) {
    const size_t next = digits.find(mark, at);
    const std::string_view group =
        digits.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    // "12,34,5" fails at its second group, which has two digits.
    if (!AllDigits(group) || (first ? group.size() > 3 : group.size() != 3)) return std::nullopt;
    out.append(group);
    if (next == std::string_view::npos) return out;
    at = next + 1;
  }
}

std::optional<double> Refuse(std::string* reason, const char* why) {
  if (reason != nullptr) *reason = why;
  return std::nullopt;
}

}  // namespace

std::optional<double> HXRemoteNumber::Read(std::string_view raw, std::string* reason) {
  const std::string text = WithoutBlanks(raw);
  if (text.empty()) return Refuse(reason, "not a number");
  std::string_view body = text;
  std::string sign;
  if (body.front() == '-' || body.front() == '+') {
    if (body.front() == '-') sign = "-";
    body.remove_prefix(1);
  }
  const size_t dots = std::count(body.begin(), body.end(), '.');
  const size_t commas = std::count(body.begin(), body.end(), ',');
  std::string plain;
  if (dots == 0 && commas == 0) {
    plain = std::string(body);  // digits, or a form with an exponent the invariant reader takes
  } else if (body.find_first_of("eE") != std::string_view::npos) {
    // With an exponent a dot can only be the decimal mark, so "1.5e3" goes to the invariant reader
    // unchanged.
    if (commas > 0) return Refuse(reason, "not a number");
    plain = std::string(body);
  } else {
    char decimal = 0;
    char group = 0;
    if (dots > 0 && commas > 0) {
      // In "2,500.5" the last mark is the dot, so commas group; "1.000,5" is the reverse.
      decimal = body.find_last_of(".,") == body.rfind('.') ? '.' : ',';
      group = decimal == '.' ? ',' : '.';
      if ((decimal == '.' ? dots : commas) != 1) return Refuse(reason, "more than one decimal mark");
    } else if (dots + commas == 1) {
      decimal = dots == 1 ? '.' : ',';
    } else {
      group = dots > 0 ? '.' : ',';
    }
    const size_t decimalAt = decimal != 0 ? body.find(decimal) : std::string_view::npos;
    std::string_view whole = body.substr(0, decimalAt);
    const std::string_view fraction =
        decimalAt == std::string_view::npos ? std::string_view() : body.substr(decimalAt + 1);
    if (decimal != 0 && !AllDigits(fraction)) return Refuse(reason, "not a number");
    // A lone dot is always the decimal mark: "2.500" is 2.5. Nor is a zero or nothing before the
    // comma ambiguous, since neither can start a group of thousands, so "0,125" and ",125" both
    // read as 0.125.
    if (decimal == ',' && group == 0 && fraction.size() == 3 && whole != "0" && !whole.empty()) {
      // A designer in en-US means 2500 by "2,500", one in fr-FR means 2.5: neither is guessed.
      return Refuse(reason, "ambiguous: a single comma before three digits may group them or mark decimals");
    }
    std::string digits;
    if (group != 0) {
      const auto ungrouped = Ungrouped(whole, group);
      if (!ungrouped) return Refuse(reason, "digits grouped wrongly");
      digits = *ungrouped;
    } else if (whole.empty() || AllDigits(whole)) {
      digits = std::string(whole.empty() ? "0" : whole);
    } else {
      return Refuse(reason, "not a number");
    }
    plain = digits;
    // "-1.000,5" arrives here as the sign, "1000" and "5", and is parsed as "-1000.5".
    if (decimal != 0) plain += "." + std::string(fraction);
  }
  const std::optional<double> number = engine::ParseInvariant(sign + plain);
  if (!number) return Refuse(reason, "not a number");
  if (!std::isfinite(*number)) return Refuse(reason, "not a finite number");
  return number;
}

}  // namespace halvex
