/*
 * Tests the publisher's API through both of its transports. The fixture runs a real server on a
 * loopback port and talks to it with the curl client, pumping the client until its callback has
 * fired, so a test reads like plain calls although the requests cross a socket. The publisher's
 * clock stands still there, which makes time answers and replay checks exact. The last test uses
 * no sockets and moves a clock by hand to pin down when InProcessHttp delivers, times out and
 * reports faults.
 */
#include "devserver/dev_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "devserver/in_process_http.h"
#include "engine/net/curl_http.h"
#include "engine/net/request_signature.h"

namespace devserver {
namespace {

using Json = nlohmann::json;
constexpr const char* kSecret = "0123456789abcdef";

engine::DateTime At(int hour, int minute, int second) {
  return engine::DateTime(2024, 3, 7, hour, minute, second, engine::DateTimeKind::Utc);
}

// The API key stays empty, so the MD5 digest of the secret is the one key plain remote
// configuration accepts, and with no geolocation key set the access key is not checked.
PublisherOptions Options() {
  PublisherOptions options;
  options.signingSecret = kSecret;
  options.answer = R"([{"name":"base","type":"CONFIG","params":{"WindUpDuration":0.8}}])";
  options.qaVariables = R"([{"id":"7","type":"CONFIG","name":"qa"}])";
  options.country = "FR";
  options.region = "IDF";
  return options;
}

engine::HttpRequest Signed(const std::string& url, std::string key = engine::Md5Hex(kSecret)) {
  engine::HttpRequest request;
  request.url = url;
  request.headers.push_back({"Authorization", "HMAC " + key + " " + engine::RequestSignature(kSecret, url)});
  return request;
}

// The server on a port the system picks, talked to over loopback by the game's own web client.
struct DevServerTest : ::testing::Test {
  // Declaration order matters: the callback reads `clock` and `server` uses `api`. Members are
  // destroyed in reverse, so the server is gone before the API and its clock.
  engine::DateTime clock = At(14, 5, 9);
  PublisherApi api{Options(), [this] { return clock; }};
  std::unique_ptr<DevServer> server;
  engine::CurlHttp http;

  void SetUp() override {
    std::string error;
    server = DevServer::Start(api, "127.0.0.1", 0, error);
    ASSERT_TRUE(server) << error;
  }
  std::string Url(const std::string& path) { return server->BaseUrl() + path; }
  // Turns the callback client into a blocking call: Poll() runs until the handler has filled
  // `answer`. The limit has to be measured on the steady clock, since the fixture's own clock
  // stands still.
  engine::HttpResponse Fetch(engine::HttpRequest request) {
    std::optional<engine::HttpResponse> answer;
    http.Send(std::move(request), [&](const engine::HttpResponse& r) { answer = r; });
    const auto start = std::chrono::steady_clock::now();
    while (!answer && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      http.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return answer.value_or(engine::HttpResponse{});
  }
};

TEST_F(DevServerTest, TheTimeEndpointsTellTheServersClock) {
  engine::HttpRequest request;
  request.url = Url(PublisherApi::kTimePath);
  const auto time = Fetch(request);
  ASSERT_EQ(time.status, 200);
  const Json json = Json::parse(time.body);
  EXPECT_EQ(json["iso8601"], "2024-03-07T14:05:09.000Z");
  // Midnight on 7 March 2024 is 1709769600, and 14:05:09 adds 50709 seconds. The timestamp travels
  // as text, not as a number.
  EXPECT_EQ(json["timestamp"], "1709820309");
  request.url = Url(PublisherApi::kPlainTimePath);
  EXPECT_EQ(Fetch(request).body, "2024-03-07 14:05:09Z");
}

TEST_F(DevServerTest, RemoteConfigurationNeedsTheExactSignature) {
  const std::string url = Url("/v1/abtests/io.arenhold.game");
  const auto good = Fetch(Signed(url));
  EXPECT_EQ(good.status, 200);
  EXPECT_TRUE(Json::parse(good.body).is_array());

  engine::HttpRequest changed = Signed(url);
  std::string& token = changed.headers[0].value;
  token.back() = token.back() == 'A' ? 'B' : 'A';
  engine::HttpRequest none;
  none.url = url;
  engine::HttpRequest otherUrl = Signed(url);
  otherUrl.url = url + "?network=x";
  engine::HttpRequest wrongKey = Signed(url, "nobody");
  for (const auto* request : {&changed, &none, &otherUrl, &wrongKey}) {
    EXPECT_EQ(Fetch(*request).status, 401) << request->url;
  }
  // The log keeps what came, never the signature.
  for (const LoggedRequest& logged : api.Requests()) {
    EXPECT_EQ(logged.authorization.find(engine::Md5Hex(kSecret)), std::string::npos);
  }
}

TEST_F(DevServerTest, TheQaVariantAndGeolocationAnswerTheirFiles) {
  engine::HttpRequest qa = Signed(Url("/v1/abtests/io.arenhold.game/"), "tester-token");
  qa.headers.push_back({"x-qa-mode", "1"});
  const auto variables = Fetch(qa);
  EXPECT_EQ(variables.status, 200);
  EXPECT_EQ(Json::parse(variables.body)[0]["id"], "7");

  engine::HttpRequest where;
  where.url = Url("/v1/geolocation?access_key=abc");
  const Json location = Json::parse(Fetch(where).body);
  EXPECT_EQ(location["country_code"], "FR");
  EXPECT_EQ(location["region_code"], "IDF");
  EXPECT_EQ(api.Requests().back().path, "/v1/geolocation?access_key=***");
}

TEST_F(DevServerTest, AttributionChecksRefuseReplaysStaleTimesAndBadSignatures) {
  // This endpoint's signature covers the body rather than the URL. Equal event times give
  // identical bodies and signatures, which is what makes the second post(now) a replay.
  auto post = [&](const std::string& eventTime, bool rightSignature = true) {
    const std::string body =
        Json{{"playtime", "12"}, {"ltv", "0"},   {"appToken", "app"},     {"eventToken", "ev"},
             {"adid", "device"}, {"idfa", "id"}, {"eventTime", eventTime}}
            .dump();
    engine::HttpRequest request;
    request.method = "POST";
    request.url = Url(PublisherApi::kVerifyPath);
    request.body = body;
    request.headers.push_back(
        {"Authorization", "HMAC key " + engine::RequestSignature(rightSignature ? kSecret : "other", body)});
    return Fetch(request).status;
  };
  const std::string now = "1709820309";
  EXPECT_EQ(post(now), 200);
  EXPECT_EQ(post(now), 409);
  EXPECT_EQ(post("1709816709"), 400);  // an hour old
  // A time one second ahead would pass the window and is no replay, so the 401 comes from the
  // signature alone; Verify tests it before reading the body.
  EXPECT_EQ(post("1709820310", false), 401);
  EXPECT_EQ(post("soon"), 400);
}

// Connections that never finish their headers (a stalled or hostile client on the machine) hold a
// worker for about a second each, and never all of them: the game's own request still gets an answer.
TEST_F(DevServerTest, StalledClientsDoNotHoldUpTheGamesRequests) {
  constexpr int kStalled = 100;
  std::vector<int> stalled;
  for (int i = 0; i < kStalled; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The blank line that ends the headers is left out, so the server has to go on waiting for
    // more.
    const std::string partial = "GET /v1/time HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_EQ(::send(fd, partial.data(), partial.size(), MSG_NOSIGNAL), static_cast<ssize_t>(partial.size()));
    stalled.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every one of them reached a worker
  engine::HttpRequest request;
  request.url = Url(PublisherApi::kPlainTimePath);
  const auto start = std::chrono::steady_clock::now();
  const engine::HttpResponse answer = Fetch(request);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(answer.status, 200);
  EXPECT_LT(seconds, 1.0) << "waited behind the stalled connections";
  // The stalled ones are let go once their headers are late: each is answered (400) or closed.
  int released = 0;
  const auto deadline = start + std::chrono::seconds(3);
  for (const int fd : stalled) {
    // All sockets share one deadline three seconds after `start`, so the wait shrinks as the loop
    // goes on. It is clamped to zero because poll() takes a negative timeout as waiting without
    // limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd watch{fd, POLLIN, 0};
    // Both a 400 in the buffer and a closed connection make the socket readable, so either counts
    // as released.
    if (::poll(&watch, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) == 1) ++released;
    ::close(fd);
  }
  EXPECT_EQ(released, kStalled);
}

TEST(DevServer, ListensOnLoopbackOnly) {
  PublisherApi api(Options(), [] { return At(0, 0, 0); });
  std::string error;
  for (const char* host : {"0.0.0.0", "::", "192.168.1.2", "localhost"}) {
    EXPECT_FALSE(DevServer::Start(api, host, 0, error)) << host;
  }
  EXPECT_NE(error.find("loopback"), std::string::npos);
  EXPECT_TRUE(DevServer::Start(api, "127.0.0.1", 0, error));
}

TEST(InProcessHttp, AnswersFollowThePublishersClockAndItsFaults) {
  engine::DateTime clock = At(10, 0, 0);
  PublisherOptions options = Options();
  options.latencySeconds = 2;
  PublisherApi api(options, [&] { return clock; });
  InProcessHttp http(api);
  std::vector<long> statuses;
  engine::HttpRequest health;
  health.url = "http://publisher.local/v1/health";
  http.Send(health, [&](const engine::HttpResponse& r) { statuses.push_back(r.status); });
  http.Poll();
  // The answer is due at 10:00:02. At 10:00:01.9 it must still wait, and the further 0.1 lands
  // exactly on the due time, which counts as arrived.
  clock += engine::TimeSpan::FromSeconds(1.9);
  http.Poll();
  EXPECT_TRUE(statuses.empty());
  clock += engine::TimeSpan::FromSeconds(0.1);
  http.Poll();
  EXPECT_EQ(statuses, std::vector<long>{200});

  // Longer than the caller waits: a timeout at the caller's limit.
  options.latencySeconds = 30;
  PublisherApi slow(options, [&] { return clock; });
  InProcessHttp slowHttp(slow);
  std::optional<engine::HttpResponse> late;
  slowHttp.Send(health, [&](const engine::HttpResponse& r) { late = r; });
  // Passes only if the request's default time limit is at most ten seconds; the answer is due at
  // that limit, not after the 30 seconds of latency.
  clock += engine::TimeSpan::FromSeconds(10);
  slowHttp.Poll();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->result, engine::HttpResult::ConnectionError);

  options.latencySeconds = 0;
  options.errorRate = 1;
  PublisherApi faulty(options, [&] { return clock; });
  InProcessHttp faultyHttp(faulty);
  engine::HttpRequest time;
  // The time endpoint is used because health checks are exempt from faults. Draws run from 0 up to
  // but not including 1, so a rate of 1 fails the request for certain.
  time.url = "http://publisher.local/v1/abtests/time";
  std::optional<engine::HttpResponse> fault;
  faultyHttp.Send(time, [&](const engine::HttpResponse& r) { fault = r; });
  faultyHttp.Poll();
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->status, 500);
  EXPECT_EQ(fault->result, engine::HttpResult::ProtocolError);
}

}  // namespace
}  // namespace devserver
