#pragma once
// The publisher's API without sockets: every request goes straight to the PublisherApi, and its answer
// is delivered on a later Poll, once the publisher's clock (the device clock in the driver) has passed
// the configured latency. Scripted runs are thus online and replay exactly.

#include <deque>
#include <functional>
#include <vector>

#include "devserver/publisher_api.h"
#include "engine/net/http.h"

namespace devserver {

class InProcessHttp : public engine::Http {
 public:
  // `api` must outlive this object.
  explicit InProcessHttp(PublisherApi& api) : api_(api) {}

  engine::HttpRequestId Send(engine::HttpRequest request, engine::HttpHandler done) override;
  void Cancel(engine::HttpRequestId id) override;
  void Poll() override;
  size_t PendingCount() const override { return pending_.size(); }

 private:
  struct Pending {
    engine::HttpRequestId id = 0;
    engine::DateTime due;
    engine::HttpResponse response;
    engine::HttpHandler done;
    bool cancelled = false;
  };
  PublisherApi& api_;
  std::deque<Pending> pending_;
  std::vector<Pending> delivering_;
  engine::HttpRequestId nextId_ = 1;
};

}  // namespace devserver
