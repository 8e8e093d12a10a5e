// What web requests cost the frame: Poll runs in every frame (step 2), so its cost with nothing to do
// and with transfers waiting on a server is paid 60 times a second; the round trip shows the whole
// path of one small request over loopback.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/alloc_counter.h"
#include "engine/log/log.h"
#include "engine/net/curl_http.h"

namespace {

engine::HttpRequest Get(std::string url) {
  engine::HttpRequest request;
  request.url = std::move(url);
  request.timeoutSeconds = 3600;
  return request;
}

void BM_CurlHttpPollIdle(benchmark::State& state) {
  engine::CurlHttp http;
  bench::AllocationReport report(state);
  for (auto _ : state) http.Poll();
}
BENCHMARK(BM_CurlHttpPollIdle);

// Transfers connected and sent, waiting for an answer that never comes: a listening socket whose
// connections are never accepted takes the request and stays silent.
void BM_CurlHttpPollWhileWaiting(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, 64) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    state.SkipWithError("no loopback socket");
    if (fd >= 0) close(fd);
    return;
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/wait";
  {
    engine::CurlHttp http;
    for (int64_t i = 0; i < state.range(0); ++i) http.Send(Get(url), [](const engine::HttpResponse&) {});
    for (int i = 0; i < 50; ++i) {  // let them connect and send before measuring
      http.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bench::AllocationReport report(state);
    for (auto _ : state) http.Poll();
    if (http.PendingCount() != static_cast<size_t>(state.range(0))) state.SkipWithError("a transfer ended");
  }
  close(fd);
  engine::Log::SetConsole(true);
}
BENCHMARK(BM_CurlHttpPollWhileWaiting)->Arg(1)->Arg(8);

void BM_CurlHttpLoopbackGet(benchmark::State& state) {
  httplib::Server server;
  // Without it the server's small writes wait for the client's delayed ACK: 40 ms a request.
  server.set_tcp_nodelay(true);
  server.Get("/time", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"serverTime":1766500000})", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/time";
  {
    engine::CurlHttp http;
    bench::AllocationReport report(state);
    for (auto _ : state) {
      bool answered = false;
      http.Send(Get(url), [&](const engine::HttpResponse& r) {
        answered = true;
        benchmark::DoNotOptimize(r.body.data());
      });
      while (!answered) http.Poll();
    }
  }
  server.stop();
  thread.join();
}
BENCHMARK(BM_CurlHttpLoopbackGet)->UseRealTime();

}  // namespace
