#pragma once
// Web requests that keep a scripted run independent of the machine's speed. While a request is in
// flight, a frame does not let game time run ahead of the time the request has really taken: it waits
// (in wall-clock time) for the answer, and an answer is delivered in the first frame whose game time
// since the request has reached its real latency. A request still unanswered after its own time limit,
// counted the same way, arrives as a timeout. The driver uses it with --api and a real server.

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/net/http.h"

namespace engine {

class LockstepHttp : public Http {
 public:
  // `gameTime` is the engine's game clock in seconds. One Poll never waits longer than `maxWaitSeconds`.
  LockstepHttp(std::unique_ptr<Http> inner, std::function<double()> gameTime, double maxWaitSeconds = 60);
  ~LockstepHttp() override;

  HttpRequestId Send(HttpRequest request, HttpHandler done) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  size_t PendingCount() const override { return flights_.size(); }

 private:
  using WallClock = std::chrono::steady_clock;
  struct Flight {
    HttpRequestId id = 0;
    HttpRequestId innerId = 0;
    double sentGame = 0;
    double timeoutSeconds = 0;
    WallClock::time_point sentWall;
    HttpHandler done;
    bool answered = false;
    double latencySeconds = 0;
    HttpResponse response;
  };
  Flight* Find(HttpRequestId id);

  std::unique_ptr<Http> inner_;
  std::function<double()> gameTime_;
  double maxWaitSeconds_;
  std::vector<Flight> flights_;
  HttpRequestId nextId_ = 1;
};

}  // namespace engine
