#include "engine/net/web_request.h"

#include "engine/routine/routine_scheduler.h"

namespace engine {

WebRequest::~WebRequest() {
  if (state_ && !state_->done && id_) http_->Cancel(id_);
}

void WebRequest::await_suspend(Routine::Handle h) {
  state_ = std::make_shared<State>();
  std::weak_ptr<State> weak = state_;
  id_ = http_->Send(std::move(request_), [weak](const HttpResponse& response) {
    if (auto state = weak.lock()) {
      state->response = response;
      state->done = true;
    }
  });
  // Park on the completion flag inside the shared state (aliasing pointer: no extra allocation).
  RoutineSignal::Awaiter signal{std::shared_ptr<bool>(state_, &state_->done)};
  signal.await_suspend(h);
}

HttpResponse WebRequest::await_resume() {
  return state_ ? std::move(state_->response) : HttpResponse{};
}

}  // namespace engine
