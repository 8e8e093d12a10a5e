/*
 * Checks CurlHttp's contract end to end by sending real requests to an httplib server on the
 * loopback interface. For each test the fixture registers its routes, starts the server through
 * ServerThread and builds the base address. The test then sends requests and drives Poll() itself,
 * mostly through PollUntil or Fetch, so client handlers run on the test's thread while server
 * handlers run on the server's threads. State shared between the two sides is atomic or guarded by
 * a mutex. Order matters at both ends: routes go in before listening starts, and waiting server
 * handlers are released before the server thread is joined.
 */
#include "engine/net/curl_http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a test can't stretch or cut a wait.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Polls as the frame loop would, with a short sleep between frames, until `done` holds or `seconds`
// have passed. Answers whether `done` came true.
bool PollUntil(Http& http, const std::function<bool()>& done, double seconds = 5) {
  const Clock::time_point start = Clock::now();
  // The condition is checked before each Poll: if it already holds, no Poll runs, and once it
  // comes true no further Poll follows. Tests rely on this to look at the state right after the
  // Poll that brought an answer. It also means a condition met by the last Poll before the limit
  // still counts.
  while (!done()) {
    if (SecondsSince(start) > seconds) return false;
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Polls for a while whatever happens, for tests that show something does not happen.
void PollFor(Http& http, double seconds) {
  // A condition that never holds makes PollUntil use up the whole time; its false result is
  // expected here and dropped.
  PollUntil(
      http, [] { return false; }, seconds);
}

// Headers, body and time-out keep HttpRequest's defaults, so a test sets just the fields it is
// about.
HttpRequest Request(std::string method, std::string url) {
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  return request;
}

// Sends one request and polls until its answer arrives; a test failure when none comes.
HttpResponse Fetch(Http& http, HttpRequest request) {
  std::optional<HttpResponse> answer;
  http.Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
  if (!PollUntil(http, [&] { return answer.has_value(); })) {
    // ADD_FAILURE marks the test as failed without leaving the function, which the ASSERT macros
    // can't do in a function that returns a value. The caller goes on with a default response.
    ADD_FAILURE() << "no answer in time";
    return {};
  }
  return *answer;
}

// A missing header gives "(none)" rather than an empty string, so a test can tell "not sent" from
// "sent empty".
std::string HeaderValue(const HttpResponse& response, std::string_view name) {
  const HttpHeader* header = FindHeader(response.headers, name);
  return header ? header->value : "(none)";
}

// A TCP port on 127.0.0.1 that is bound but not listening, so connecting to it is refused at once
// for as long as this lives, and no other program can take it meanwhile.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port asked for is 0 and the system picks a free one; getsockname then writes
    // the chosen port back into the same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // On failure port_ stays 0, which a test can assert on. The socket, if one was opened, is
    // still closed by the destructor.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor twice.
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Runs a server on 127.0.0.1 on a port the system picks, in a background thread, while it lives.
class ServerThread {
 public:
  // Keeps a reference, so the server must outlive this object, and its routes must be registered
  // beforehand because requests can be served as soon as the constructor returns.
  explicit ServerThread(httplib::Server& server) : server_(server) {
    // Keeps a test's end quick: a connection the client left open holds a worker this long.
    server_.set_keep_alive_timeout(1);
    // Otherwise each answer on a reused connection waits 40 ms for the client's delayed ACK.
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // A failed bind leaves no thread and a port that isn't positive. Callers check port() for
    // that, and the destructor copes because the thread isn't joinable.
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop has started would be missed and leave the thread running.
    const Clock::time_point start = Clock::now();
    // Limited to 5 seconds so that a server that fails to start can't hang the test here.
    while (!server_.is_running() && SecondsSince(start) < 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServerThread() {
    // Stop comes before join: listen_after_bind() returns once the server is stopped, so joining
    // first would wait forever.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  // The thread's lambda holds `this`, so the object must stay where it was built.
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;
  int port() const { return port_; }

 private:
  httplib::Server& server_;
  std::thread thread_;
  int port_ = 0;
};

// Gives each test its own server and port, since gtest builds a new fixture object per test.
// Counters such as slowArrived_ therefore start at zero every time.
class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Arena-Round", "3");
      res.set_content("hello arena", "text/plain");
    });
    // Answers "<method>|<body>" plus "|auth=<Authorization>" when one came, and every request header
    // again as "Echo-<name>".
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      std::string text = req.method + "|" + req.body;
      // The part is added just when the header came, so a GET without credentials answers "GET|"
      // and one with them "GET||auth=Bearer t0k". The redirect test compares these texts whole.
      if (req.has_header("Authorization")) text += "|auth=" + req.get_header_value("Authorization");
      for (const auto& [name, value] : req.headers) res.set_header("Echo-" + name, value);
      res.set_content(text, "text/plain");
    };
    server_.Get("/echo", echo);
    server_.Post("/echo", echo);
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status page", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before waiting, so a test can tell that its request has reached the server while
      // the answer is still held back.
      ++slowArrived_;
      std::unique_lock lock(slowMutex_);
      // Waits until TearDown releases it or 5 seconds pass. The predicate covers both spurious
      // wake-ups and a release that happened before the wait began.
      slowReleased_.wait_for(lock, std::chrono::seconds(5), [this] { return slowDone_; });
      res.set_content("late", "text/plain");
    });
    AddBodyRoutes();
    AddRedirectRoutes();

    // Started after all routes are in place, because the server's threads read the route tables
    // without a lock.
    server_thread_ = std::make_unique<ServerThread>(server_);
    ASSERT_GT(server_thread_->port(), 0);
    base_ = "http://127.0.0.1:" + std::to_string(server_thread_->port());
  }

  void TearDown() override {
    {
      // Set under the mutex so that the change can't fall between a handler's check of slowDone_
      // and its going to sleep, where the notification would be lost.
      std::lock_guard lock(slowMutex_);
      slowDone_ = true;
    }
    slowReleased_.notify_all();
    // Joins the server thread while the mutex, the condition variable and the counter still exist.
    // Left to the members' own destruction, these would go first, as they are declared after
    // server_thread_, and a running handler could still be using them. Without the release above,
    // the join could wait for a slow handler's full 5 seconds.
    server_thread_.reset();
  }

  void AddBodyRoutes() {
    // A compile-time constant, which the lambdas below can read without capturing it.
    constexpr size_t cap = CurlHttp::kMaxBodyBytes;
    // octet-stream is never compressed, so these arrive as they are, with their length up front.
    server_.Get("/bytes/over", [](const httplib::Request&, httplib::Response& res) {
      // One byte over, the smallest body that must be turned down; the next route sends the
      // largest that must pass.
      res.set_content(std::string(cap + 1, 'x'), "application/octet-stream");
    });
    server_.Get("/bytes/cap", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(cap, 'x'), "application/octet-stream");
    });
    // No length up front: only counting what arrives can stop it.
    server_.Get("/bytes/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         // The provider is called again with the count of bytes
                                         // sent so far. 128 chunks of 65536 bytes make exactly
                                         // 8388608, the cap, which isn't over it, so a 129th is
                                         // sent and the body ends at 8454144 bytes. With >= it
                                         // would stop at the cap and no longer test the limit.
                                         if (offset > cap) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::string chunk(64 * 1024, 'x');
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    // Text is compressed for a client that accepts it: small on the wire, over the cap once unpacked.
    server_.Get("/bytes/packed", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(cap + 1, 'x'), "text/plain");
    });
  }

  void AddRedirectRoutes() {
    // Registers one redirect for both GET and POST, so the same path can show what happens to a
    // method and body on the way.
    auto redirect = [this](std::string path, std::string location, int status = 302) {
      auto handler = [location, status, this](const httplib::Request&, httplib::Response& res) {
        std::string target = location;
        if (const size_t at = target.find("{port}"); at != std::string::npos)
          target.replace(at, 6, std::to_string(server_thread_->port()));
        res.set_redirect(target, status);
      };
      server_.Get(path, handler);
      server_.Post(path, handler);
    };
    redirect("/to/hello", "/hello");
    redirect("/to/echo", "/echo");
    redirect("/to/other-origin", "http://localhost:{port}/echo");
    redirect("/to/elsewhere", "http://example.invalid/");
    redirect("/to/ftp", "ftp://127.0.0.1/");
    redirect("/see-other", "/echo", 303);
    redirect("/temporary", "/echo", 307);
    // The number is how many redirects remain: /chain/2 goes to /chain/1, then /chain/0, which
    // answers "end" after two redirects.
    server_.Get(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1]);
      if (left == 0) {
        res.set_content("end", "text/plain");
      } else {
        res.set_redirect("/chain/" + std::to_string(left - 1));
      }
    });
  }

  std::string Url(const std::string& path) const { return base_ + path; }

  // Declared before server_thread_, which holds a reference to it and so has to be destroyed
  // first.
  httplib::Server server_;
  std::unique_ptr<ServerThread> server_thread_;
  std::string base_;
  // Atomic because server threads raise it while the test's thread reads it.
  std::atomic<int> slowArrived_{0};
  std::mutex slowMutex_;
  std::condition_variable slowReleased_;
  // Guarded by slowMutex_.
  bool slowDone_ = false;
};

TEST_F(CurlHttpTest, GetAnswersBodyStatusAndResponseHeadersOnlyFromPoll) {
  CurlHttp http;
  std::optional<HttpResponse> answer;
  http.Send(Request("GET", Url("/hello")), [&](const HttpResponse& r) { answer = r; });
  // Send must return before the handler runs, even for a quick local answer, while the request
  // already counts as pending.
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(http.PendingCount(), 1u);
  ASSERT_TRUE(PollUntil(http, [&] { return answer.has_value(); }));
  EXPECT_EQ(answer->result, HttpResult::Success);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "hello arena");
  EXPECT_EQ(answer->error, "");
  // Asked for in lower case although the server sets "X-Arena-Round": header names are matched
  // without regard to case.
  EXPECT_EQ(HeaderValue(*answer, "x-arena-round"), "3");
  EXPECT_EQ(http.PendingCount(), 0u);
}

TEST_F(CurlHttpTest, PostSendsItsBodyAndHeaders) {
  CurlHttp http;
  HttpRequest request = Request("POST", Url("/echo"));
  request.body = R"({"gold":"1.5E+12"})";
  request.headers = {{"Content-Type", "application/json"}, {"X-Device-Id", "d-42"}};
  const HttpResponse response = Fetch(http, request);
  EXPECT_EQ(response.result, HttpResult::Success);
  EXPECT_EQ(response.body, R"(POST|{"gold":"1.5E+12"})");
  EXPECT_EQ(HeaderValue(response, "Echo-Content-Type"), "application/json");
  EXPECT_EQ(HeaderValue(response, "Echo-X-Device-Id"), "d-42");
  // ARENHOLD_VERSION has to be a string literal, since it is joined to the text at compile time.
  EXPECT_EQ(HeaderValue(response, "Echo-User-Agent"), "Arenhold/" ARENHOLD_VERSION);
  // curl would otherwise hold larger bodies back waiting for "100 Continue".
  EXPECT_EQ(HeaderValue(response, "Echo-Expect"), "(none)");
}

TEST_F(CurlHttpTest, MalformedRequestHeadersAreLoggedAndNotSent) {
  LogCapture log;
  CurlHttp http;
  HttpRequest request = Request("GET", Url("/echo"));
  // The first value carries a line break that would start a header of its own, and the second name
  // contains a space. Each is skipped with one log entry, hence the count of 2, while the good
  // header and the request itself still go out.
  request.headers = {{"X-Round", "1\r\nX-Injected: yes"}, {"Bad Name", "v"}, {"X-Good", "ok"}};
  const HttpResponse response = Fetch(http, request);
  EXPECT_EQ(response.result, HttpResult::Success);
  EXPECT_EQ(HeaderValue(response, "Echo-X-Injected"), "(none)");
  EXPECT_EQ(HeaderValue(response, "Echo-X-Round"), "(none)");
  EXPECT_EQ(HeaderValue(response, "Echo-X-Good"), "ok");
  EXPECT_EQ(log.Count("Skipped a malformed request header"), 2u);
}

TEST_F(CurlHttpTest, StatusFrom400IsProtocolErrorAndKeepsTheBody) {
  struct Case {
    int status;
    HttpResult result;
  };
  // 202 is there to show that success isn't tied to 200 alone.
  const Case cases[] = {
      {404, HttpResult::ProtocolError}, {500, HttpResult::ProtocolError}, {202, HttpResult::Success}};
  CurlHttp http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const HttpResponse response = Fetch(http, Request("GET", Url("/status/" + std::to_string(c.status))));
    EXPECT_EQ(response.result, c.result);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, "status page");
    EXPECT_EQ(response.error, c.status >= 400 ? "HTTP " + std::to_string(c.status) : "");
  }
}

TEST_F(CurlHttpTest, ClosedPortIsConnectionError) {
  ClosedPort closed;
  ASSERT_GT(closed.port(), 0);
  CurlHttp http;
  const HttpResponse response =
      Fetch(http, Request("GET", "http://127.0.0.1:" + std::to_string(closed.port()) + "/hello"));
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  // No HTTP answer ever came, so there is no status to report; the error text has to explain the
  // failure instead.
  EXPECT_EQ(response.status, 0);
  EXPECT_NE(response.error, "");
}

TEST_F(CurlHttpTest, ServerSlowerThanTheTimeOutIsConnectionErrorAfterAboutTheTimeOut) {
  CurlHttp http;
  HttpRequest request = Request("GET", Url("/slow"));
  request.timeoutSeconds = 0.3;
  const Clock::time_point start = Clock::now();
  const HttpResponse response = Fetch(http, request);
  const double seconds = SecondsSince(start);
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  EXPECT_EQ(response.body, "");
  // The lower bound sits a little under 0.3 to allow for timer rounding, and shows that the
  // request wasn't given up at once. The upper one leaves room for a busy machine yet stays well
  // below the server's 5 seconds.
  EXPECT_GE(seconds, 0.25);
  EXPECT_LT(seconds, 2.0);  // the server would answer after 5 s
}

TEST_F(CurlHttpTest, UnusableTimeOutsFallBackToTheDefaultWithAWarning) {
  LogCapture log;
  CurlHttp http;
  // NaN is a case of its own: every ordered comparison with it is false, so a check written as
  // "timeout <= 0" would let it through.
  for (double timeout : {std::nan(""), -1.0, 0.0}) {
    HttpRequest request = Request("GET", Url("/hello"));
    request.timeoutSeconds = timeout;
    EXPECT_EQ(Fetch(http, request).result, HttpResult::Success) << timeout;
  }
  // One warning for each of the three requests.
  EXPECT_EQ(log.Count("is not usable; using 10 s"), 3u);
}

TEST_F(CurlHttpTest, BodyOverTheCapIsDataProcessingError) {
  struct Case {
    const char* path;
    HttpResult result;
  };
  const Case cases[] = {
      {"/bytes/over", HttpResult::DataProcessingError},     // announced length over the cap
      {"/bytes/chunked", HttpResult::DataProcessingError},  // no length: stopped while arriving
      {"/bytes/packed", HttpResult::DataProcessingError},   // compressed: the unpacked size counts
      {"/bytes/cap", HttpResult::Success},                  // exactly the cap is still fine
  };
  CurlHttp http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse response = Fetch(http, Request("GET", Url(c.path)));
    EXPECT_EQ(response.result, c.result);
    if (c.result == HttpResult::Success) {
      EXPECT_EQ(response.body.size(), CurlHttp::kMaxBodyBytes);
    } else {
      // What had arrived before the limit was hit isn't handed on, so a caller can't mistake a
      // cut-off body for a whole one.
      EXPECT_EQ(response.body, "");
      EXPECT_EQ(response.error, "the answer is larger than 8 MiB");
    }
  }
}

TEST_F(CurlHttpTest, AddressesOutsideTheRulesAreRefusedWithoutConnecting) {
  struct Case {
    std::string url;
    const char* error;
  };
  // The third host begins with a loopback address but is an ordinary name, so comparing just the
  // start of the host would wrongly accept it. The empty string must be refused as well, not
  // treated as some default.
  const Case cases[] = {
      {"http://example.invalid/", "refused plain http to example.invalid"},
      {"http://10.0.0.1/", "refused plain http to 10.0.0.1"},
      {"http://127.0.0.1.example.invalid/", "refused plain http to 127.0.0.1.example.invalid"},
      {"http://[::ffff:127.0.0.1]/", "refused plain http to [::ffff:127.0.0.1]"},
      {"ftp://127.0.0.1/", "refused the scheme \"ftp\""},
      {"file:///etc/passwd", "refused the scheme \"file\""},
      {"not a url", "refused an address that is not a valid absolute URL"},
      {"", "refused an address that is not a valid absolute URL"},
  };
  CurlHttp http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<HttpResponse> answer;
    http.Send(Request("GET", c.url), [&](const HttpResponse& r) { answer = r; });
    // Even a refusal known at once is held for Poll, so a caller never has its handler run inside
    // Send.
    EXPECT_FALSE(answer.has_value());
    // Answered by the very next Poll: nothing was looked up or connected to.
    http.Poll();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result, HttpResult::ConnectionError);
    EXPECT_EQ(answer->status, 0);
    // Compares just the start, which leaves the error free to go on with more detail.
    EXPECT_EQ(answer->error.substr(0, std::string(c.error).size()), c.error);
  }
}

TEST_F(CurlHttpTest, LoopbackAddressesMayUsePlainHttp) {
  ClosedPort closed;
  const std::string port = std::to_string(server_thread_->port());
  const std::string closedPort = std::to_string(closed.port());
  const std::string urls[] = {
      "http://127.0.0.1:" + port + "/hello",
      "http://localhost:" + port + "/hello",
      "http://LocalHost:" + port + "/hello",
      // Nothing listens on these; what counts is that they are tried, not refused.
      "http://127.45.6.7:" + closedPort + "/hello",
      "http://[::1]:" + closedPort + "/hello",
  };
  CurlHttp http;
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    const HttpResponse response = Fetch(http, Request("GET", url));
    // The port in the address tells which cases have a server behind them.
    if (url.find(closedPort) == std::string::npos) {
      EXPECT_EQ(response.result, HttpResult::Success);
      EXPECT_EQ(response.body, "hello arena");
    } else {
      EXPECT_EQ(response.result, HttpResult::ConnectionError);
      EXPECT_EQ(response.error.find("refused"), std::string::npos) << response.error;
    }
  }
}

TEST_F(CurlHttpTest, RedirectsAreFollowedUnderTheSameRulesAndALimit) {
  struct Case {
    const char* method;
    const char* path;
    HttpResult result;
    const char* bodyOrError;  // the body on success, the start of the error text otherwise
  };
  // The two chains mark the limit from both sides: /chain/5 needs exactly kMaxRedirects steps to
  // reach its end, /chain/6 one more. Refused targets carry the same text as a direct request,
  // with "redirect " in front.
  const Case cases[] = {
      {"GET", "/to/hello", HttpResult::Success, "hello arena"},
      {"GET", "/chain/5", HttpResult::Success, "end"},
      {"GET", "/chain/6", HttpResult::ConnectionError, "too many redirects (more than 5)"},
      {"GET", "/to/elsewhere", HttpResult::ConnectionError, "redirect refused plain http to example.invalid"},
      {"GET", "/to/ftp", HttpResult::ConnectionError, "redirect refused the scheme \"ftp\""},
      // Credentials stay with the server they were given to.
      {"GET", "/to/echo", HttpResult::Success, "GET||auth=Bearer t0k"},
      {"GET", "/to/other-origin", HttpResult::Success, "GET|"},
      // 303 goes on as a GET without the body; 307 repeats the request as it was.
      {"POST", "/see-other", HttpResult::Success, "GET||auth=Bearer t0k"},
      {"POST", "/temporary", HttpResult::Success, "POST|payload|auth=Bearer t0k"},
  };
  // One client serves all cases in turn, so a method, body or header left over from one request
  // would show up in the next.
  CurlHttp http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpRequest request = Request(c.method, Url(c.path));
    request.headers = {{"Authorization", "Bearer t0k"}};
    if (request.method == "POST") request.body = "payload";
    const HttpResponse response = Fetch(http, request);
    EXPECT_EQ(response.result, c.result);
    if (c.result == HttpResult::Success) {
      // The status is that of the last answer, not the 302, 303 or 307 that led there.
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, c.bodyOrError);
    } else {
      EXPECT_EQ(response.error.substr(0, std::string(c.bodyOrError).size()), c.bodyOrError);
    }
  }
}

TEST_F(CurlHttpTest, CancelledRequestsRunNoHandler) {
  CurlHttp http;
  std::vector<std::string> ran;
  // Takes a tag and gives back a handler that records it. The tag is copied into the handler
  // because the parameter is gone by the time the handler runs.
  auto note = [&ran](std::string tag) { return [&ran, tag](const HttpResponse&) { ran.push_back(tag); }; };

  // These cover three stages a request can be cancelled in: already at the server, not yet
  // started, and refused but not yet answered. The fourth shows that cancelling its neighbours
  // leaves it alone.
  const HttpRequestId inFlight = http.Send(Request("GET", Url("/slow")), note("in flight"));
  const HttpRequestId unsent = http.Send(Request("GET", Url("/hello")), note("unsent"));
  const HttpRequestId refused = http.Send(Request("GET", "http://example.invalid/"), note("refused"));
  http.Send(Request("GET", Url("/hello")), note("kept"));
  http.Cancel(unsent);
  http.Cancel(refused);
  // Without this wait the cancel could come before the transfer had reached the server, and the
  // in-flight case wouldn't be tested.
  ASSERT_TRUE(PollUntil(http, [&] { return slowArrived_ > 0; }));
  http.Cancel(inFlight);
  http.Cancel(inFlight);  // twice, and unknown ids, are ignored
  http.Cancel(9999);
  EXPECT_TRUE(PollUntil(http, [&] { return http.PendingCount() == 0; }));
  // Keeps polling after the count has reached zero, to catch a handler that would still run late.
  PollFor(http, 0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(CurlHttpTest, AHandlerMayCancelALaterAnswerOfTheSamePoll) {
  CurlHttp http;
  std::vector<std::string> ran;
  // Declared ahead of both requests and captured by reference: the first handler is created before
  // the second id exists, but reads it only during Poll, when it has been set.
  HttpRequestId second = 0;
  // Refusals are all answered by the next Poll, so these two share one batch.
  http.Send(Request("GET", "http://example.invalid/a"), [&](const HttpResponse&) {
    ran.push_back("first");
    http.Cancel(second);
  });
  second = http.Send(Request("GET", "http://example.invalid/b"),
                     [&](const HttpResponse&) { ran.push_back("second"); });
  http.Poll();
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  // The cancelled answer must leave the count too, although it was already due in this Poll.
  EXPECT_EQ(http.PendingCount(), 0u);
}

TEST_F(CurlHttpTest, AHandlerMaySendAgainAndIsAnsweredOnALaterPoll) {
  CurlHttp http;
  std::optional<HttpResponse> first;
  std::optional<HttpResponse> second;
  http.Send(Request("GET", Url("/hello")), [&](const HttpResponse& r) {
    first = r;
    HttpRequest next = Request("POST", Url("/echo"));
    next.body = "round 2";
    http.Send(next, [&](const HttpResponse& r2) { second = r2; });
  });
  ASSERT_TRUE(PollUntil(http, [&] { return first.has_value(); }));
  // PollUntil stops right after the Poll that answered the first request, so this shows that the
  // request sent from the handler wasn't answered in that same Poll. The one still pending is the
  // new request.
  EXPECT_FALSE(second.has_value());
  EXPECT_EQ(http.PendingCount(), 1u);
  ASSERT_TRUE(PollUntil(http, [&] { return second.has_value(); }));
  EXPECT_EQ(first->body, "hello arena");
  EXPECT_EQ(second->result, HttpResult::Success);
  EXPECT_EQ(second->body, "POST|round 2");
}

TEST_F(CurlHttpTest, DestroyingWithRequestsPendingRunsNoHandler) {
  int ran = 0;
  auto http = std::make_unique<CurlHttp>();
  http->Send(Request("GET", Url("/slow")), [&](const HttpResponse&) { ++ran; });
  http->Send(Request("GET", Url("/slow")), [&](const HttpResponse&) { ++ran; });
  // Both slow requests must have arrived first, so that the destructor meets transfers that are
  // really running.
  ASSERT_TRUE(PollUntil(*http, [&] { return slowArrived_ == 2; }));
  http->Send(Request("GET", Url("/hello")), [&](const HttpResponse&) { ++ran; });  // not started yet
  http->Send(Request("GET", "http://example.invalid/"), [&](const HttpResponse&) { ++ran; });
  // Two running, one unsent and one refused but unanswered: all four still count, and the
  // destructor must drop each without a call.
  EXPECT_EQ(http->PendingCount(), 4u);
  http.reset();
  EXPECT_EQ(ran, 0);
}

TEST_F(CurlHttpTest, AHandlerMayDestroyItsCurlHttp) {
  int ran = 0;
  auto http = std::make_unique<CurlHttp>();
  http->Send(Request("GET", "http://example.invalid/a"), [&](const HttpResponse&) {
    ++ran;
    // Destroys the object while its own Poll is still on the stack. Poll therefore can't touch its
    // members after the handler returns.
    http.reset();
  });
  // Refused as well, so it is due in the same Poll as the first. It would raise the count to 2 if
  // the rest of the batch weren't dropped.
  http->Send(Request("GET", "http://example.invalid/b"), [&](const HttpResponse&) { ++ran; });
  http->Poll();
  EXPECT_EQ(http, nullptr);
  EXPECT_EQ(ran, 1);
}

// A certificate nobody vouches for, made fresh for each run so no key sits in the repository.
struct SelfSignedCertificate {
  SelfSignedCertificate() {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    // On failure the members stay as they are for the test to assert on; both free functions in
    // the destructor accept null.
    if (!key || !cert) return;
    // Versions count from zero in the encoding, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago, so a small clock difference doesn't make it "not yet valid", and
    // for an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // Points into the certificate, which keeps ownership, so it isn't freed here.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer equal to subject makes it self-signed. Signing has to come last, because the
    // signature covers all the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSignedCertificate() {
    // The certificate holds its own reference to the key, so both are freed, in either order.
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

TEST(CurlHttpTlsTest, UnverifiedServerIsConnectionErrorAndNeverSeesTheRequest) {
  SelfSignedCertificate certificate;
  ASSERT_NE(certificate.cert, nullptr);
  ASSERT_NE(certificate.key, nullptr);
  httplib::SSLServer server(certificate.cert, certificate.key);
  ASSERT_TRUE(server.is_valid());
  // Set on a server thread and read by the test. Being declared before the server and its thread,
  // it is destroyed after the thread has been joined.
  std::atomic<bool> reached{false};
  server.Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
    reached = true;
    res.set_content("hello arena", "text/plain");
  });
  ServerThread thread(server);
  ASSERT_GT(thread.port(), 0);

  CurlHttp http;
  const HttpResponse response =
      Fetch(http, Request("GET", "https://127.0.0.1:" + std::to_string(thread.port()) + "/hello"));
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  EXPECT_EQ(response.body, "");
  // An error result alone could also come from dropping the answer afterwards; this shows that the
  // connection ended before the request was handed to the server's handler.
  EXPECT_FALSE(reached);
}

}  // namespace
}  // namespace engine
