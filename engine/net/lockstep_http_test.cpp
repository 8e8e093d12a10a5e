/*
 * Drives LockstepHttp over a FakeHttp with a clock moved by hand: the first request is answered
 * within a frame, the second is held until its time limit passes. Both share one handler, so the
 * list's size and last entry show what each Poll delivered.
 */
#include "engine/net/lockstep_http.h"

#include <gtest/gtest.h>

#include "engine/net/fake_http.h"

namespace engine {
namespace {

TEST(LockstepHttp, AnswersArriveByGameTimeAndLateOnesTimeOut) {
  auto fake = std::make_unique<FakeHttp>();
  // Taken before the move below, which empties `fake` while the object itself lives on inside
  // `http`.
  FakeHttp& inner = *fake;
  double gameTime = 0;
  LockstepHttp http(std::move(fake), [&] { return gameTime; });
  inner.Respond("GET", "http://127.0.0.1/quick", FakeHttp::Ok("fast"));
  std::vector<std::string> answers;
  auto record = [&](const HttpResponse& r) {
    answers.push_back(r.result == HttpResult::Success ? r.body : r.error);
  };
  HttpRequest quick;
  quick.url = "http://127.0.0.1/quick";
  http.Send(quick, record);
  gameTime += 1.0 / 60;
  http.Poll();
  EXPECT_EQ(answers, std::vector<std::string>{"fast"});

  // No answer: the frame waits for the game time it runs (a few milliseconds here), then goes on.
  inner.Hold();
  inner.Respond("GET", "http://127.0.0.1/never", FakeHttp::Ok("late"));
  HttpRequest never;
  never.url = "http://127.0.0.1/never";
  never.timeoutSeconds = 10;
  http.Send(never, record);
  gameTime += 0.005;
  http.Poll();
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(http.PendingCount(), 1u);
  // Game time since the send is now 0.005 + 10 = 10.005 s, just past the 10 s limit.
  gameTime += 10;
  http.Poll();
  EXPECT_EQ(answers.back(), "timed out");
  EXPECT_EQ(http.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
