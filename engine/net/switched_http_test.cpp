// Cutting the network while requests are out: the ones sent before keep their answers, new ones fail
// as connection errors until it is back.
#include "engine/net/switched_http.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/net/fake_http.h"

namespace engine {
namespace {

TEST(SwitchedHttpTest, NewRequestsFailWhileCutAndEarlierOnesStillArrive) {
  FakeHttp inner;
  inner.Always("GET", "https://a/", FakeHttp::Ok("fine"));
  SwitchedHttp http(inner, true);
  std::vector<HttpResponse> answers;
  auto keep = [&answers](const HttpResponse& r) { answers.push_back(r); };
  auto get = [](const char* url) {
    HttpRequest request;
    request.url = url;
    return request;
  };

  http.Send(get("https://a/1"), keep);
  http.SetOnline(false);
  http.Send(get("https://a/2"), keep);
  const HttpRequestId cancelled = http.Send(get("https://a/3"), keep);
  http.Cancel(cancelled);
  EXPECT_EQ(http.PendingCount(), 2u);
  http.Poll();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].body, "fine");
  EXPECT_EQ(answers[1].result, HttpResult::ConnectionError);
  EXPECT_EQ(inner.sent().size(), 1u);

  http.SetOnline(true);
  http.Send(get("https://a/4"), keep);
  http.Poll();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].result, HttpResult::Success);
  EXPECT_EQ(http.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
