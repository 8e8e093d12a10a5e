/*
 * Gives each request an id of its own and remembers which network took it under which inner id,
 * because ids of the two networks can coincide.
 */
#include "engine/net/switched_http.h"

#include <utility>

namespace engine {

HttpRequestId SwitchedHttp::Send(HttpRequest request, HttpHandler done) {
  const HttpRequestId id = nextId_++;
  Http& http = online_ ? inner_ : static_cast<Http&>(offline_);
  const HttpRequestId innerId =
      http.Send(std::move(request), [this, id, done = std::move(done)](const HttpResponse& r) {
        routes_.erase(id);
        if (done) done(r);
      });
  // Stored only once Send has returned, so the handler's erase relies on answers coming later.
  routes_[id] = Route{&http, innerId};
  return id;
}

void SwitchedHttp::Cancel(HttpRequestId id) {
  const auto route = routes_.find(id);
  if (route == routes_.end()) return;
  route->second.http->Cancel(route->second.id);
  routes_.erase(route);
}

void SwitchedHttp::Poll() {
  inner_.Poll();
  offline_.Poll();
}

}  // namespace engine
