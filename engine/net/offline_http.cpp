#include "engine/net/offline_http.h"

#include <algorithm>
#include <vector>

namespace engine {

HttpRequestId OfflineHttp::Send(HttpRequest /*request*/, HttpHandler done) {
  pending_.push_back({nextId_, std::move(done)});
  return nextId_++;
}

void OfflineHttp::Cancel(HttpRequestId id) {
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void OfflineHttp::Poll() {
  HttpResponse response;
  response.result = HttpResult::ConnectionError;
  response.error = "offline: no network";
  // Only what was queued before this Poll; a handler's own requests wait for the next one.
  const std::vector<HttpRequestId> due = [&] {
    std::vector<HttpRequestId> ids;
    for (const Pending& p : pending_) ids.push_back(p.id);
    return ids;
  }();
  for (HttpRequestId id : due) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) continue;  // cancelled by an earlier handler
    HttpHandler done = std::move(it->done);
    pending_.erase(it);
    if (done) done(response);
  }
}

}  // namespace engine
