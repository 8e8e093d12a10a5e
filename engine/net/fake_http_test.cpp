/*
 * Checks how scripted answers are matched, ordered, delayed, held and cancelled. Each test scripts
 * its answers before sending, because an answer is picked at send time, and then calls Poll, the
 * only step that runs handlers. A recorder turns each response into one string, so a single vector
 * comparison covers delivery order, result, status and body. No clock is involved: delays are
 * counted in polls.
 */
#include "engine/net/fake_http.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The method keeps its default, GET; a test overwrites it when it needs another.
HttpRequest Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

// Sends and records what each handler saw, as "<tag>:<result>:<status>:<body>".
struct Recorder {
  std::vector<std::string> seen;
  // The handler holds a pointer to this recorder, which must therefore stay in place until the
  // last Poll that can run it.
  HttpHandler Handler(std::string tag) {
    return [this, tag = std::move(tag)](const HttpResponse& r) {
      seen.push_back(tag + ":" + std::string(ToString(r.result)) + ":" + std::to_string(r.status) + ":" +
                     r.body);
    };
  }
};

TEST(FakeHttpTest, AnswersInScriptedOrderPerRouteAndOnlyFromPoll) {
  FakeHttp http;
  Recorder rec;
  http.Respond("GET", "https://api.test/time", FakeHttp::Ok("first"));
  http.Respond("GET", "https://api.test/time", FakeHttp::Status(503, "busy"));
  http.Respond("POST", "https://api.test/config", FakeHttp::Ok("{}"));

  http.Send(Get("https://api.test/time"), rec.Handler("a"));
  // This URL is longer than the scripted one and still matches, since a route compares only the
  // prefix.
  HttpRequest post = Get("https://api.test/config/app?network=x");
  post.method = "POST";
  post.headers = {{"Authorization", "HMAC k t"}};
  post.body = R"({"a":1})";
  http.Send(post, rec.Handler("b"));
  http.Send(Get("https://api.test/time"), rec.Handler("c"));
  http.Send(Get("https://api.test/time"), rec.Handler("d"));    // script used up
  http.Send(Get("https://api.test/config"), rec.Handler("e"));  // the config route answers POST only

  EXPECT_TRUE(rec.seen.empty());
  EXPECT_EQ(http.PendingCount(), 5u);
  http.Poll();
  // Status turns 400 and above into ProtocolError. Failure leaves the status at 0 and the body
  // empty, so d and e end in a bare colon.
  EXPECT_EQ(rec.seen,
            (std::vector<std::string>{"a:Success:200:first", "b:Success:200:{}", "c:ProtocolError:503:busy",
                                      "d:ConnectionError:0:", "e:ConnectionError:0:"}));
  EXPECT_EQ(http.PendingCount(), 0u);
  EXPECT_EQ(http.UnusedAnswerCount(), 0u);

  // ASSERT ends the test here, before the indexing below could run past a shorter list.
  ASSERT_EQ(http.sent().size(), 5u);
  EXPECT_EQ(http.sent()[1].method, "POST");
  EXPECT_EQ(http.sent()[1].body, R"({"a":1})");
  // The header was sent as "Authorization"; the lookup ignores case.
  ASSERT_NE(FindHeader(http.sent()[1].headers, "authorization"), nullptr);
  EXPECT_EQ(FindHeader(http.sent()[1].headers, "authorization")->value, "HMAC k t");
}

TEST(FakeHttpTest, UnmatchedRequestNamesItselfInTheError) {
  FakeHttp http;
  std::string error;
  // The recorder drops the error text, so this handler captures it directly.
  http.Send(Get("https://api.test/none"), [&](const HttpResponse& r) { error = r.error; });
  http.Poll();
  EXPECT_EQ(error, "no scripted answer for GET https://api.test/none");
}

TEST(FakeHttpTest, OneShotAnswersComeBeforeAlwaysAndMatchersSeeTheWholeRequest) {
  FakeHttp http;
  Recorder rec;
  // Scripted first, yet it yields to the one-shot answer below. The empty method matches any.
  http.Always("", "https://api.test/", FakeHttp::Ok("always"));
  http.Respond([](const HttpRequest& r) { return FindHeader(r.headers, "x-device-id") != nullptr; },
               FakeHttp::Ok("device"));

  HttpRequest withDevice = Get("https://api.test/a");
  withDevice.headers = {{"x-device-id", "d1"}};
  http.Send(Get("https://api.test/a"), rec.Handler("plain"));
  http.Send(withDevice, rec.Handler("dev1"));
  http.Send(withDevice, rec.Handler("dev2"));
  http.Poll();
  // The request without the header fails the one-shot's matcher and leaves it unused; dev1 takes
  // it, and dev2 falls back to the Always answer.
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"plain:Success:200:always", "dev1:Success:200:device",
                                                "dev2:Success:200:always"}));
}

TEST(FakeHttpTest, HoldKeepsAnswersUntilReleaseAndDelaysCountPolls) {
  FakeHttp http;
  Recorder rec;
  http.Respond("GET", "https://api.test/slow", FakeHttp::Ok("slow"), 2);
  http.Respond("GET", "https://api.test/fast", FakeHttp::Ok("fast"));
  http.Send(Get("https://api.test/slow"), rec.Handler("slow"));
  http.Send(Get("https://api.test/fast"), rec.Handler("fast"));

  http.Hold();
  // The slow answer counts down from 2 to 0 over these two polls despite the hold, so the first
  // Poll after Release delivers both, in send order.
  http.Poll();
  http.Poll();
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_EQ(http.PendingCount(), 2u);

  http.Release();
  EXPECT_TRUE(rec.seen.empty()) << "release lets answers through on the next Poll, not at once";
  http.Poll();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"slow:Success:200:slow", "fast:Success:200:fast"}));

  rec.seen.clear();
  http.Respond("GET", "https://api.test/slow", FakeHttp::Ok("late"), 2);
  http.Send(Get("https://api.test/slow"), rec.Handler("late"));
  // With a delay of 2, two polls count down and the third delivers.
  http.Poll();
  http.Poll();
  EXPECT_TRUE(rec.seen.empty());
  http.Poll();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"late:Success:200:late"}));
}

TEST(FakeHttpTest, CancelledHandlersNeverRunEvenFromTheSameBatch) {
  FakeHttp http;
  Recorder rec;
  http.Always("GET", "https://api.test/", FakeHttp::Ok("x"));
  const HttpRequestId dropped = http.Send(Get("https://api.test/1"), rec.Handler("dropped"));
  // Captured by reference below, so the handler reads the real id, assigned before Poll runs it.
  HttpRequestId later = 0;
  http.Send(Get("https://api.test/2"), [&](const HttpResponse&) {
    rec.seen.push_back("first");
    http.Cancel(later);
    // Both requests are in the batch being delivered: this handler was moved out before its call
    // and the later one was just cleared, so neither counts.
    EXPECT_EQ(http.PendingCount(), 0u);
  });
  later = http.Send(Get("https://api.test/3"), rec.Handler("later"));
  http.Cancel(dropped);
  http.Cancel(9999);  // unknown ids are ignored

  http.Poll();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"first"}));
  // Cancelling removes the handler, not the record of the request.
  EXPECT_EQ(http.sent().size(), 3u);
}

TEST(FakeHttpTest, RequestSentFromAHandlerIsAnsweredOnALaterPoll) {
  FakeHttp http;
  Recorder rec;
  http.Always("GET", "https://api.test/", FakeHttp::Ok("x"));
  http.Send(Get("https://api.test/first"), [&](const HttpResponse&) {
    rec.seen.push_back("first");
    http.Send(Get("https://api.test/retry"), rec.Handler("retry"));
    http.Poll();  // polling from a handler must not deliver the new request early
  });
  http.Poll();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"first"}));
  // The nested Poll returned at once because its batch was still being delivered, so the retry is
  // still queued.
  EXPECT_EQ(http.PendingCount(), 1u);
  http.Poll();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"first", "retry:Success:200:x"}));
}

}  // namespace
}  // namespace engine
