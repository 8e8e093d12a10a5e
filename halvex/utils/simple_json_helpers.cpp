/*
 * Tests a JSON node's kind in turn to choose the value's type; null becomes the empty text, not
 * "null".
 */
#include "halvex/utils/simple_json_helpers.h"

namespace halvex {

HXValue SimpleJsonHelpers::GetObjectFromJsonNode(const nlohmann::ordered_json& node) {
  if (node.is_boolean()) return node.get<bool>();
  if (node.is_number()) return node.get<double>();
  if (node.is_string()) return node.get<std::string>();
  if (node.is_null()) return std::string();
  return node.dump();
}

}  // namespace halvex
