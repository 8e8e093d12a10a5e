#include "game/presentation/big_number.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/text/culture.h"
#include "engine/text/number_format.h"

namespace game {
namespace {

// Two bytes per pair suffix, held in one static table: no per-call work and no heap.
struct Units {
  std::array<std::array<char, 2>, kEnglishUnitCount> text{};
  std::array<uint8_t, kEnglishUnitCount> size{};
  Units() {
    const char* named[] = {"", "K", "M", "B", "T"};
    for (size_t k = 0; k < 5; ++k) {
      size[k] = static_cast<uint8_t>(std::char_traits<char>::length(named[k]));
      for (size_t i = 0; i < size[k]; ++i) text[k][i] = named[k][i];
    }
    size_t k = 5;
    for (char first = 'a'; first <= 'z'; ++first) {
      for (char second = 'a'; second <= 'z'; ++second, ++k) {
        text[k] = {first, second};
        size[k] = 2;
      }
    }
  }
};

const Units& EnglishUnits() {
  static const Units units;  // built on the first conversion
  return units;
}

}  // namespace

std::string_view EnglishUnit(size_t k) {
  const Units& units = EnglishUnits();
  return k < kEnglishUnitCount ? std::string_view(units.text[k].data(), units.size[k]) : std::string_view();
}

std::string ChangeNumber(std::string_view numberToChange, const engine::Culture& culture) {
  double x = engine::ParseNumber(numberToChange, culture).value_or(0.0);
  // The whole-number text of the largest double carries 15 digits, which round past the double range;
  // the display shows such a value, and an infinite one, as the largest finite number.
  if (std::isinf(x)) x = std::copysign(std::numeric_limits<double>::max(), x);
  size_t i = 0;
  if (x >= 1000) {
    while (i < kEnglishUnitCount - 1) {
      ++i;
      x /= 1000.0;
      if (x < 1000) break;
    }
  }
  const engine::NumberText digits = engine::FormatNumber(x, engine::NumberPattern::UpToOneDecimal, culture);
  const std::string_view unit = EnglishUnit(i);
  std::string result;
  result.reserve(digits.size() + unit.size());
  result.append(digits.View()).append(unit);
  return result;
}

std::string ChangeNumber(double value, const engine::Culture& culture) {
  return ChangeNumber(engine::FormatNumber(value, engine::NumberPattern::WholeNumber, culture).View(),
                      culture);
}

}  // namespace game
