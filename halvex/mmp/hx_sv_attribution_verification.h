#pragma once
// The server-side check of an attribution event: a POST of the event to the publisher's verification
// endpoint, signed like every request to the publisher, so the publisher can confirm the event came
// from this install before it pays a campaign for it. The game may call it; nothing in it calls it.

#include <functional>
#include <string>

namespace halvex {

class HXSVAttributionVerification {
 public:
  static constexpr const char* kPath = "/v1/attribution/verify";

  // `requestCallback(true)` when the publisher accepted the event, false for every other answer
  // (no publisher configured, no signing secret, refused, unreachable).
  static void SendEvent(const std::string& eventToken, std::function<void(bool)> requestCallback);
  // The body as sent, in its fixed member order.
  static std::string Body(const std::string& eventToken, long long eventTime);
};

}  // namespace halvex
