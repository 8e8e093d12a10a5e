#pragma once
// A machine without a network: every request fails as a connection error, answered on the next Poll
// as a real failure would be, never from inside Send.

#include <deque>

#include "engine/net/http.h"

namespace engine {

class OfflineHttp : public Http {
 public:
  HttpRequestId Send(HttpRequest request, HttpHandler done) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  size_t PendingCount() const override { return pending_.size(); }

 private:
  struct Pending {
    HttpRequestId id;
    HttpHandler done;
  };
  std::deque<Pending> pending_;
  HttpRequestId nextId_ = 1;
};

}  // namespace engine
