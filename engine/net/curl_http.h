#pragma once
// The game's real web requests, on libcurl's multi interface. Transfers move only when the frame loop
// calls Poll(), so nothing runs on another thread of ours and handlers always run on the main thread.
// TLS is always verified; plain http:// goes only to this machine (the dev server), never elsewhere.

#include <memory>

#include "engine/net/http.h"

namespace engine {

class CurlHttp : public Http {
 public:
  CurlHttp();
  // Drops every transfer still running; none of their handlers runs. A handler may destroy the object
  // it was called from: the rest of that Poll's answers are dropped the same way.
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  // Larger bodies end the request with DataProcessingError: the game never needs more, and a runaway
  // or hostile answer must not eat the memory.
  static constexpr size_t kMaxBodyBytes = size_t{8} * 1024 * 1024;
  static constexpr int kMaxRedirects = 5;
  static constexpr double kMaxConnectSeconds = 5;

  HttpRequestId Send(HttpRequest request, HttpHandler done) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  size_t PendingCount() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
