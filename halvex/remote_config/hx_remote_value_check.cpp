/*
 * Decides whether a value may stand in for a default, by sorting the default into a kind and
 * holding the value to that kind's rules. Length and shape are tested first, so they bind text
 * defaults too; after that a text default takes everything, a switch is settled next and the
 * numeric kinds share the remaining checks. Nothing is stored or converted: the result is a yes,
 * or a no with its reason.
 */
#include "halvex/remote_config/hx_remote_value_check.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/text/number_format.h"
#include "halvex/remote_config/hx_remote_number.h"

namespace halvex {
namespace {

enum class Kind { Switch, Whole, Number, Text };

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool IsBooleanWord(std::string_view text) {
  auto same = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return true;
  };
  return same("true") || same("false");
}

// A number as the getters read it: a JSON number, or a text by the one reading of remote numbers.
std::optional<double> NumberOf(const HXValue& value, std::string* why = nullptr) {
  if (const double* d = std::get_if<double>(&value)) return *d;
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const std::string* s = std::get_if<std::string>(&value)) return HXRemoteNumber::Read(*s, why);
  return std::nullopt;
}

// A default written as text counts by what it spells: "true" is a switch, "42" a whole number,
// "0.5" a number. `number` is set only for the two numeric kinds, so the caller must initialise
// it.
Kind KindOf(const HXValue& defaultValue, double& number) {
  if (std::holds_alternative<bool>(defaultValue)) return Kind::Switch;
  if (const int* i = std::get_if<int>(&defaultValue)) {
    number = *i;
    return Kind::Whole;
  }
  if (const double* d = std::get_if<double>(&defaultValue)) {
    number = *d;
    return Kind::Number;
  }
  const std::string_view text = Trim(std::get<std::string>(defaultValue));
  if (IsBooleanWord(text)) return Kind::Switch;
  // Tried before the decimal reader, which would take "42" as well and lose the whole-number kind.
  if (engine::ParseInt32(text)) {
    number = *engine::ParseInt32(text);
    return Kind::Whole;
  }
  if (const auto parsed = engine::ParseInvariant(text); parsed && std::isfinite(*parsed)) {
    number = *parsed;
    return Kind::Number;
  }
  return Kind::Text;
}

}  // namespace

bool HXRemoteValueCheck::Accepts(const HXValue& defaultValue, const HXValue& value, std::string& reason,
                                 bool negativeAllowed) {
  if (const std::string* s = std::get_if<std::string>(&value)) {
    if (s->size() > kMaxTextBytes) {
      reason = "the text is too long";
      return false;
    }
    const std::string_view text = Trim(*s);
    // Only the first character after blanks is looked at, so a plain text such as "[new]" is
    // refused too.
    if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
      reason = "an object or an array is no value";
      return false;
    }
  }
  double defaultNumber = 0;
  const Kind kind = KindOf(defaultValue, defaultNumber);
  if (kind == Kind::Text) return true;
  if (kind == Kind::Switch) {
    if (std::holds_alternative<bool>(value)) return true;
    if (const std::string* s = std::get_if<std::string>(&value); s != nullptr && IsBooleanWord(Trim(*s))) {
      return true;
    }
    const auto number = NumberOf(value);
    // Tighter than the boolean getter, which also reads the number 2.0 as true.
    if (number && (*number == 0 || *number == 1)) return true;
    reason = "a switch takes true, false, 0 or 1";
    return false;
  }
  // A whole number that is 0 or 1 may be a switch written as a number; it takes booleans too.
  const bool maybeSwitch = kind == Kind::Whole && (defaultNumber == 0 || defaultNumber == 1);
  const std::string* text = std::get_if<std::string>(&value);
  if (std::holds_alternative<bool>(value) || (text != nullptr && IsBooleanWord(Trim(*text)))) {
    if (maybeSwitch) return true;
    reason = "a number takes no boolean";
    return false;
  }
  // The integer getter reads a text only when it is a whole number.
  if (kind == Kind::Whole && text != nullptr && !engine::ParseInt32(Trim(*text))) {
    // Only texts are held to this: "2.5" is refused, while the JSON number 2.5 passes and the
    // integer getter rounds it to 2.
    reason = "not a whole number";
    return false;
  }
  std::string why;
  const auto number = NumberOf(value, &why);
  if (!number || !std::isfinite(*number)) {
    // `why` is filled only by the text reader, so it is empty for a stored double that is infinite
    // or NaN.
    reason = why.empty() ? "not a finite number" : why;
    return false;
  }
  if (!negativeAllowed && defaultNumber >= 0 && *number < 0) {
    reason = "a negative number where the default is not negative";
    return false;
  }
  if (kind == Kind::Whole) {
    // Rounded before the range test, so 2147483647.4 fits and 2147483647.5 does not.
    const double rounded = std::nearbyint(*number);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) {
      reason = "out of the range of a whole number";
      return false;
    }
    return true;
  }
  // GetFloat returns a float, so 1e39 is refused although a double can hold it.
  if (std::abs(*number) > std::numeric_limits<float>::max()) {
    reason = "out of the range of a number";
    return false;
  }
  return true;
}

}  // namespace halvex
