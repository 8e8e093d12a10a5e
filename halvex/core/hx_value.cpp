/*
 * Renders an HXValue as text according to the type it holds; the culture affects doubles alone, so
 * the other types read the same everywhere.
 */
#include "halvex/core/hx_value.h"

#include <fmt/format.h>

#include "engine/text/culture.h"
#include "engine/text/number_format.h"

namespace halvex {

std::string ToText(const HXValue& value, const engine::Culture& culture) {
  struct Visitor {
    const engine::Culture& culture;
    // Capitalised, unlike the "true" and "false" that fmt would print.
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int i) const { return fmt::format("{}", i); }
    std::string operator()(double d) const { return engine::FormatGeneral(d, culture).ToString(); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{culture}, value);
}

}  // namespace halvex
