// The time services' answers are outside input: the publisher's JSON reply and the plain-text network
// time. Any bytes must read as a time or be refused, and a time read must survive its own text.
// fuzz max_len: 70000
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/date_time.h"
#include "game/core/selvane_server_date_time.h"
#include "game/core/u_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::TimeSpan offset = engine::TimeSpan::FromHours(-5);
  if (auto time = game::SelvaneServerDateTime::ParseServerDateTime(text, offset)) {
    // The trusted time runs 25 hours ahead; the arithmetic saturates, it never wraps.
    const engine::DateTime trusted = *time + engine::TimeSpan::FromHours(25);
    if (trusted < *time) std::abort();
    if (!engine::DateTime::ParseInvariant(trusted.ToInvariantString(), offset)) std::abort();
  }
  if (auto time = game::UTime::ParseNetworkTime(text, offset)) {
    if (time->Kind() != engine::DateTimeKind::Utc) std::abort();
    if (!engine::DateTime::ParseIso8601(time->ToIso8601(), offset)) std::abort();
  }
  return 0;
}
