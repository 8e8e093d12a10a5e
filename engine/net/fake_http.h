#pragma once
// Scripted answers for tests: a test says what the server would answer, the code under test sends as it
// would in the game, and the test reads back every request that went out. Answers arrive only from
// Poll(), as they would in the frame's polling step, and can be held back to play out a late answer.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/http.h"

namespace engine {

class FakeHttp : public Http {
 public:
  using Matcher = std::function<bool(const HttpRequest&)>;

  // One answer for the next request whose method equals `method` (empty: any method) and whose URL
  // equals or starts with `urlPrefix`. Answers for the same requests are used in the order they were
  // scripted. The handler runs on the Poll after `delayPolls` polls have passed (0: the next Poll).
  void Respond(std::string method, std::string urlPrefix, HttpResponse response, int delayPolls = 0);
  void Respond(Matcher matcher, HttpResponse response, int delayPolls = 0);
  // An answer that is never used up. One-shot answers that match are used first.
  void Always(std::string method, std::string urlPrefix, HttpResponse response, int delayPolls = 0);
  void Always(Matcher matcher, HttpResponse response, int delayPolls = 0);

  // While held, no handler runs (delays still count down); Release lets the held answers through on
  // the next Poll, never at once.
  void Hold() { held_ = true; }
  void Release() { held_ = false; }

  // Every request sent so far, in order, cancelled ones included.
  const std::vector<HttpRequest>& sent() const { return sent_; }
  void ClearSent() { sent_.clear(); }
  // Scripted answers not used yet (Always answers not counted).
  size_t UnusedAnswerCount() const;

  // Short forms for scripting.
  static HttpResponse Ok(std::string body, long status = 200);
  static HttpResponse Status(long status, std::string body = {});  // >= 400: ProtocolError
  static HttpResponse Failure(HttpResult result, std::string error);

  HttpRequestId Send(HttpRequest request, HttpHandler done) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  size_t PendingCount() const override;

 private:
  struct Script {
    Matcher matcher;
    HttpResponse response;
    int delayPolls = 0;
    bool always = false;
    bool used = false;
  };
  struct Pending {
    HttpRequestId id = 0;
    HttpResponse response;
    int pollsLeft = 0;
    HttpHandler done;
  };

  static Matcher RouteMatcher(std::string method, std::string urlPrefix);
  Script* FindScript(const HttpRequest& request);

  std::vector<Script> scripts_;
  std::vector<HttpRequest> sent_;
  std::deque<Pending> pending_;
  // The batch whose handlers Poll is running; Cancel reaches into it so a handler can still stop a
  // later one in the same batch.
  std::vector<Pending> delivering_;
  HttpRequestId nextId_ = 1;
  bool held_ = false;
};

}  // namespace engine
