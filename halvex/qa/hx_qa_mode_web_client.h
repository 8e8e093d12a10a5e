#pragma once
// The QA console's request for every remote variable of the app: the service's address with a
// trailing "/", signed as the remote configuration is, but with the tester's token as the key and as
// the device id, and the "x-qa-mode" header. Only a JSON array is a good answer.

#include <functional>
#include <string>

#include "engine/net/http.h"

namespace halvex {

class HXQAModeWebClient {
 public:
  using Done = std::function<void(bool success, const std::string& text)>;
  ~HXQAModeWebClient() { Cancel(); }

  static std::string RemoteConfigUrl();
  void FetchRemoteVariables(const std::string& token, Done onComplete);
  void Cancel();
  bool InFlight() const { return requestId_ != 0; }

 private:
  engine::HttpRequestId requestId_ = 0;
};

}  // namespace halvex
