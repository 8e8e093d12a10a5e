#pragma once
// The publisher's time reply, {"timestamp": "...", "iso8601": "..."}, and the reading of the trusted
// time out of it. Only "iso8601" counts; anything else about the body (not JSON, members missing or of
// the wrong type, an impossible date) makes the whole reply unreadable.

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/date_time.h"

namespace game {

struct SelvaneServerDateTime {
  std::string timestamp;
  std::string iso8601;

  // Nullopt unless `body` is a JSON object whose "iso8601" member is a text ("timestamp" may be absent).
  static std::optional<SelvaneServerDateTime> FromJson(std::string_view body);
  // The reply's time as the device's local time (a zone in the text converts it), or nullopt.
  static std::optional<engine::DateTime> ParseServerDateTime(std::string_view body,
                                                             engine::TimeSpan localOffset);
};

}  // namespace game
