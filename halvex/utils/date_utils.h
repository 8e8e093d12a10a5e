#pragma once
// Dates the SDK stores as invariant text ("03/07/2024 14:05:09").

#include <string_view>

#include "engine/text/date_time.h"

namespace halvex {

struct DateUtils {
  // The date written in the invariant culture; a text that does not read logs the warning "Current date
  // is not stored with InvariantCulture format!" and gives the minimum date.
  static engine::DateTime ConvertInvariant(std::string_view text, engine::TimeSpan localOffset = {});
};

}  // namespace halvex
