/*
 * Runs a routine awaiting a WebRequest inside a real Engine, through an answer, a stop and the
 * destruction of its node. The engine and the routine share one FakeHttp, so the frames poll the
 * network that holds the request.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/net/fake_http.h"

namespace engine {
namespace {

class Fetcher : public Behaviour {
 public:
  Routine Fetch(Http& http, std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    // The temporary WebRequest lives in the coroutine frame while suspended, so destroying that
    // frame runs its destructor, which cancels the request.
    HttpResponse response = co_await WebRequest(http, std::move(request));
    answers.push_back(response.body);
    resumedFrame = engine().clock().frameCount;
  }
  std::vector<std::string> answers;
  uint64_t resumedFrame = 0;
};

struct WebRequestTest : ::testing::Test {
  Engine engine;
  FakeHttp http;
  // Must stay below `engine`, which its initializer uses.
  Fetcher& fetcher = engine.CreateNode("fetcher").AddComponent<Fetcher>();
  WebRequestTest() { engine.SetHttp(&http); }
};

TEST_F(WebRequestTest, RoutineResumesInTheFrameWhosePollDeliveredTheAnswer) {
  http.Respond("GET", "https://api.test/time", FakeHttp::Ok("12:00"), /*delayPolls=*/2);
  fetcher.StartCoroutine(fetcher.Fetch(http, "https://api.test/time"));
  ASSERT_EQ(http.sent().size(), 1u);  // sent when the routine reached the await

  // A delay of 2 lets two polls pass unanswered; the third frame's poll delivers, hence
  // resumedFrame 3.
  engine.RunFrames(2);
  EXPECT_TRUE(fetcher.answers.empty());
  engine.RunFrames(1);
  ASSERT_EQ(fetcher.answers.size(), 1u);
  EXPECT_EQ(fetcher.answers[0], "12:00");
  EXPECT_EQ(fetcher.resumedFrame, 3u);
}

TEST_F(WebRequestTest, StoppingTheRoutineCancelsItsRequest) {
  http.Respond("GET", "https://api.test/", FakeHttp::Ok("late"), /*delayPolls=*/1);
  RoutineHandle handle = fetcher.StartCoroutine(fetcher.Fetch(http, "https://api.test/slow"));
  EXPECT_EQ(http.PendingCount(), 1u);
  fetcher.StopCoroutine(handle);
  EXPECT_EQ(http.PendingCount(), 0u);
  engine.RunFrames(3);
  EXPECT_TRUE(fetcher.answers.empty());
}

TEST_F(WebRequestTest, DestroyingTheOwnerWhileWaitingRunsNothing) {
  http.Respond("GET", "https://api.test/", FakeHttp::Ok("late"), /*delayPolls=*/1);
  fetcher.StartCoroutine(fetcher.Fetch(http, "https://api.test/slow"));
  fetcher.node().Destroy();
  // The count is checked only after these frames, so Destroy need not cancel at once.
  engine.RunFrames(3);
  EXPECT_EQ(http.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
