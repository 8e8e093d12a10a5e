#include "devserver/in_process_http.h"

#include <algorithm>
#include <vector>

namespace devserver {

engine::HttpRequestId InProcessHttp::Send(engine::HttpRequest request, engine::HttpHandler done) {
  Pending pending;
  pending.id = nextId_++;
  const engine::DateTime now = api_.Now();
  pending.due = now + engine::TimeSpan::FromSeconds(api_.options().latencySeconds);
  engine::HttpResponse& response = pending.response;
  if (api_.options().latencySeconds > request.timeoutSeconds) {
    // Longer than the caller waits: as a real client would, it gives up at its time limit.
    pending.due = now + engine::TimeSpan::FromSeconds(request.timeoutSeconds);
    response.result = engine::HttpResult::ConnectionError;
    response.error = "timed out";
  } else {
    const ApiResponse answer = api_.Handle({request.method, request.url, request.headers, request.body});
    response.status = answer.status;
    response.body = answer.body;
    response.headers.push_back({"Content-Type", answer.contentType});
    if (answer.status >= 400) {
      response.result = engine::HttpResult::ProtocolError;
      response.error = "HTTP " + std::to_string(answer.status);
    } else {
      response.result = engine::HttpResult::Success;
    }
  }
  pending.done = std::move(done);
  pending_.push_back(std::move(pending));
  return pending_.back().id;
}

void InProcessHttp::Cancel(engine::HttpRequestId id) {
  for (Pending& p : pending_) {
    if (p.id == id) p.cancelled = true;
  }
  for (Pending& p : delivering_) {
    if (p.id == id) p.cancelled = true;
  }
}

void InProcessHttp::Poll() {
  // Answers sent by a handler wait for the next Poll: only those due now and queued before are taken.
  const engine::DateTime now = api_.Now();
  std::vector<Pending>& due = delivering_;
  due.clear();
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->cancelled) {
      it = pending_.erase(it);
    } else if (it->due <= now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // By index: a handler may cancel a later answer of this same batch, or send more (into pending_).
  for (size_t i = 0; i < due.size(); ++i) {
    if (due[i].cancelled || !due[i].done) continue;
    const engine::HttpHandler done = std::move(due[i].done);
    done(due[i].response);
  }
  due.clear();
}

}  // namespace devserver
