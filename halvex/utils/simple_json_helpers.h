#pragma once
// The SDK's reading of a JSON node as a loosely typed value: booleans stay booleans, numbers become
// doubles, everything else is the node's text (a string's own text, other nodes their compact JSON).

#include <nlohmann/json.hpp>

#include "halvex/core/hx_value.h"

namespace halvex {

struct SimpleJsonHelpers {
  static HXValue GetObjectFromJsonNode(const nlohmann::ordered_json& node);
};

}  // namespace halvex
