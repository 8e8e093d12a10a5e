#pragma once
// Lets a routine wait for a web answer: `HttpResponse r = co_await engine::WebRequest(http, request);`
// The request goes out when the routine reaches the await; the routine resumes in the routine step of the
// frame whose poll delivered the answer. A routine stopped while it waits cancels its request.

#include <memory>

#include "engine/net/http.h"
#include "engine/routine/routine.h"

namespace engine {

class WebRequest {
 public:
  WebRequest(Http& http, HttpRequest request) : http_(&http), request_(std::move(request)) {}
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  HttpResponse await_resume();

 private:
  struct State {
    bool done = false;
    HttpResponse response;
  };
  Http* http_;
  HttpRequest request_;
  std::shared_ptr<State> state_;
  HttpRequestId id_ = 0;
};

}  // namespace engine
