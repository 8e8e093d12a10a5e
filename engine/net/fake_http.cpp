#include "engine/net/fake_http.h"

#include <algorithm>
#include <utility>

namespace engine {

FakeHttp::Matcher FakeHttp::RouteMatcher(std::string method, std::string urlPrefix) {
  return [method = std::move(method), urlPrefix = std::move(urlPrefix)](const HttpRequest& request) {
    return (method.empty() || request.method == method) && request.url.starts_with(urlPrefix);
  };
}

void FakeHttp::Respond(std::string method, std::string urlPrefix, HttpResponse response, int delayPolls) {
  Respond(RouteMatcher(std::move(method), std::move(urlPrefix)), std::move(response), delayPolls);
}

void FakeHttp::Respond(Matcher matcher, HttpResponse response, int delayPolls) {
  scripts_.push_back({std::move(matcher), std::move(response), std::max(0, delayPolls), false, false});
}

void FakeHttp::Always(std::string method, std::string urlPrefix, HttpResponse response, int delayPolls) {
  Always(RouteMatcher(std::move(method), std::move(urlPrefix)), std::move(response), delayPolls);
}

void FakeHttp::Always(Matcher matcher, HttpResponse response, int delayPolls) {
  scripts_.push_back({std::move(matcher), std::move(response), std::max(0, delayPolls), true, false});
}

size_t FakeHttp::UnusedAnswerCount() const {
  return static_cast<size_t>(
      std::count_if(scripts_.begin(), scripts_.end(), [](const Script& s) { return !s.always && !s.used; }));
}

HttpResponse FakeHttp::Ok(std::string body, long status) {
  HttpResponse response;
  response.result = HttpResult::Success;
  response.status = status;
  response.body = std::move(body);
  return response;
}

HttpResponse FakeHttp::Status(long status, std::string body) {
  HttpResponse response;
  response.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
  response.status = status;
  response.body = std::move(body);
  if (status >= 400) response.error = "HTTP " + std::to_string(status);
  return response;
}

HttpResponse FakeHttp::Failure(HttpResult result, std::string error) {
  HttpResponse response;
  response.result = result;
  response.error = std::move(error);
  return response;
}

FakeHttp::Script* FakeHttp::FindScript(const HttpRequest& request) {
  // The matcher is a test's own code and may look at anything; call it only on candidates.
  for (Script& script : scripts_)
    if (!script.always && !script.used && script.matcher(request)) return &script;
  for (Script& script : scripts_)
    if (script.always && script.matcher(request)) return &script;
  return nullptr;
}

HttpRequestId FakeHttp::Send(HttpRequest request, HttpHandler done) {
  const HttpRequestId id = nextId_++;
  Pending pending{id, {}, 0, std::move(done)};
  // The answer is chosen now, so scripted answers follow the order in which requests were sent even
  // when a later one is delivered first.
  if (Script* script = FindScript(request)) {
    script->used = true;
    pending.response = script->response;
    pending.pollsLeft = script->delayPolls;
  } else {
    pending.response =
        Failure(HttpResult::ConnectionError, "no scripted answer for " + request.method + " " + request.url);
  }
  sent_.push_back(std::move(request));
  pending_.push_back(std::move(pending));
  return id;
}

void FakeHttp::Cancel(HttpRequestId id) {
  auto same = [id](const Pending& p) { return p.id == id; };
  if (auto it = std::find_if(pending_.begin(), pending_.end(), same); it != pending_.end()) {
    pending_.erase(it);
    return;
  }
  if (auto it = std::find_if(delivering_.begin(), delivering_.end(), same); it != delivering_.end())
    it->done = nullptr;
}

void FakeHttp::Poll() {
  if (!delivering_.empty()) return;  // a handler polled again: its own batch is still being delivered
  // Collect first, then run handlers: anything a handler sends lands in pending_ for a later Poll.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->pollsLeft > 0) {
      --it->pollsLeft;
      ++it;
    } else if (!held_) {
      delivering_.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = 0; i < delivering_.size(); ++i) {
    // Moved out before the call, so a handler cancelling itself or a later one is harmless.
    HttpHandler done = std::move(delivering_[i].done);
    delivering_[i].done = nullptr;
    if (done) done(delivering_[i].response);
  }
  delivering_.clear();
}

size_t FakeHttp::PendingCount() const {
  return pending_.size() +
         static_cast<size_t>(std::count_if(delivering_.begin(), delivering_.end(),
                                           [](const Pending& p) { return p.done != nullptr; }));
}

}  // namespace engine
