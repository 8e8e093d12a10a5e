/*
 * Wraps another Http so that answers arrive by game time instead of real time. Send notes both
 * clocks, the inner handler stores the answer with its real latency, and Poll delivers it once the
 * same span of game time has passed. When game time runs ahead of the wall clock, Poll blocks for
 * a bounded while to let answers catch up.
 */
#include "engine/net/lockstep_http.h"

#include <algorithm>
#include <thread>

namespace engine {

LockstepHttp::LockstepHttp(std::unique_ptr<Http> inner, std::function<double()> gameTime,
                           double maxWaitSeconds)
    : inner_(std::move(inner)), gameTime_(std::move(gameTime)), maxWaitSeconds_(maxWaitSeconds) {}

LockstepHttp::~LockstepHttp() = default;

LockstepHttp::Flight* LockstepHttp::Find(HttpRequestId id) {
  auto it = std::find_if(flights_.begin(), flights_.end(), [id](const Flight& f) { return f.id == id; });
  return it == flights_.end() ? nullptr : &*it;
}

HttpRequestId LockstepHttp::Send(HttpRequest request, HttpHandler done) {
  Flight flight;
  flight.id = nextId_++;
  flight.sentGame = gameTime_();
  flight.sentWall = WallClock::now();
  flight.timeoutSeconds = request.timeoutSeconds;
  flight.done = std::move(done);
  const HttpRequestId id = flight.id;
  flights_.push_back(std::move(flight));
  // Captures the id, not a pointer, because flights_ can change before the answer comes; a flight
  // already cancelled or timed out is simply not found.
  const HttpRequestId innerId = inner_->Send(std::move(request), [this, id](const HttpResponse& response) {
    if (Flight* f = Find(id)) {
      f->answered = true;
      f->response = response;
      f->latencySeconds = std::chrono::duration<double>(WallClock::now() - f->sentWall).count();
    }
  });
  if (Flight* f = Find(id)) f->innerId = innerId;
  return id;
}

void LockstepHttp::Cancel(HttpRequestId id) {
  Flight* f = Find(id);
  if (f == nullptr) return;
  // An answered flight is finished in the inner Http, so only the stored answer is dropped.
  if (!f->answered) inner_->Cancel(f->innerId);
  std::erase_if(flights_, [id](const Flight& x) { return x.id == id; });
}

void LockstepHttp::Poll() {
  const double now = gameTime_();
  const auto pollStart = WallClock::now();
  while (true) {
    inner_->Poll();
    const auto wall = WallClock::now();
    bool behind = false;
    for (const Flight& f : flights_) {
      if (f.answered) continue;
      const double gameElapsed = now - f.sentGame;
      if (gameElapsed >= f.timeoutSeconds) continue;  // times out below
      // With 2 s of game time but 0.5 s of real time since sending, an answer taking 1 s would
      // already be due, so Poll must wait for it.
      if (std::chrono::duration<double>(wall - f.sentWall).count() < gameElapsed) behind = true;
    }
    // After the longest wait, unanswered flights are left for a later Poll.
    if (!behind || std::chrono::duration<double>(wall - pollStart).count() > maxWaitSeconds_) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // Deliver in send order: answers whose real latency game time has reached, and timeouts.
  std::vector<HttpRequestId> due;
  // Collects ids only, since handlers may Send or Cancel and so change flights_.
  for (const Flight& f : flights_) {
    const double gameElapsed = now - f.sentGame;
    if ((f.answered && gameElapsed >= f.latencySeconds) || (!f.answered && gameElapsed >= f.timeoutSeconds)) {
      due.push_back(f.id);
    }
  }
  for (HttpRequestId id : due) {
    Flight* f = Find(id);
    if (f == nullptr) continue;  // cancelled by an earlier handler
    HttpResponse response;
    if (f->answered) {
      response = std::move(f->response);
    } else {
      // Keeps a late answer from arriving after the timeout was reported.
      inner_->Cancel(f->innerId);
      response.result = HttpResult::ConnectionError;
      response.error = "timed out";
    }
    HttpHandler done = std::move(f->done);
    // Erased before the handler runs, so the request no longer counts as in flight during the
    // call; `f` is invalid from here.
    std::erase_if(flights_, [id](const Flight& x) { return x.id == id; });
    if (done) done(response);
  }
}

}  // namespace engine
