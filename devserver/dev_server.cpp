#include "devserver/dev_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace devserver {
namespace {

// Slow or stalled clients (a half-sent header, an idle connection) each hold a worker only this long.
constexpr time_t kReadTimeoutSeconds = 1;
// Enough workers that a hundred stalled connections leave room for the game's requests; past them,
// connections wait in a queue of bounded length, and past that the accept loop waits (the system's
// backlog holds further connections) instead of the queue growing without end.
constexpr size_t kWorkers = 128;
constexpr size_t kMaxQueued = 512;

class BoundedPool final : public httplib::TaskQueue {
 public:
  BoundedPool() = default;
  ~BoundedPool() override = default;

  void enqueue(std::function<void()> task) override {
    std::unique_lock lock(mutex_);
    roomLeft_.wait(lock, [this] { return jobs_.size() < kMaxQueued || stopping_; });
    jobs_.push_back(std::move(task));
    // Workers are started as connections need them, so a server that serves a few requests (a test, a
    // play session) starts at once and keeps a few threads.
    if (idle_ < jobs_.size() && threads_.size() < kWorkers) threads_.emplace_back([this] { Work(); });
    lock.unlock();
    work_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    roomLeft_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        work_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        --idle_;
        if (jobs_.empty()) return;  // stopping, and every accepted connection was served
        task = std::move(jobs_.front());
        jobs_.pop_front();
      }
      roomLeft_.notify_one();
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, roomLeft_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;  // workers waiting for a connection
  bool stopping_ = false;
};

}  // namespace

struct DevServer::Impl {
  // Borrowed: the PublisherApi must outlive the server, whose handlers use it until Stop has
  // joined the thread.
  PublisherApi* api = nullptr;
  httplib::Server server;
  std::thread thread;
  std::string host;
  int port = 0;
};

bool DevServer::IsLoopbackAddress(const std::string& host) {
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::unique_ptr<DevServer> DevServer::Start(PublisherApi& api, const std::string& host, int port,
                                            std::string& error) {
  // By address only: a name could resolve to anything.
  if (!IsLoopbackAddress(host)) {
    error = "refusing to listen on " + host + ": only loopback addresses (127.0.0.0/8, ::1) are served";
    return nullptr;
  }
  if (port < 0 || port > 65535) {
    error = "the port must be between 0 and 65535";
    return nullptr;
  }
  std::unique_ptr<DevServer> server(new DevServer());
  server->impl_ = std::make_unique<Impl>();
  Impl& impl = *server->impl_;
  impl.api = &api;
  impl.host = host;
  impl.server.set_keep_alive_timeout(1);
  impl.server.set_read_timeout(kReadTimeoutSeconds, 0);
  impl.server.new_task_queue = [] { return new BoundedPool(); };
  impl.server.set_tcp_nodelay(true);
  impl.server.set_payload_max_length(size_t{1} << 20);
  auto handle = [&impl](const httplib::Request& req, httplib::Response& res) {
    ApiRequest request;
    request.method = req.method;
    // The signature covers the address as the client wrote it: scheme, the Host it sent and the target.
    request.url = "http://" + req.get_header_value("Host") + req.target;
    for (const auto& [name, value] : req.headers) request.headers.push_back({name, value});
    request.body = req.body;
    const double latency = impl.api->options().latencySeconds;
    if (latency > 0) std::this_thread::sleep_for(std::chrono::duration<double>(latency));
    const ApiResponse response = impl.api->Handle(request);
    res.status = response.status;
    res.set_content(response.body, response.contentType.c_str());
  };
  impl.server.Get(".*", handle);
  impl.server.Post(".*", handle);
  impl.server.Put(".*", handle);
  impl.server.Delete(".*", handle);
  const bool bound = port == 0 ? (impl.port = impl.server.bind_to_any_port(host)) > 0
                               : impl.server.bind_to_port(host, port) && (impl.port = port) > 0;
  if (!bound) {
    error = "cannot listen on " + host + ":" + std::to_string(port) + " (in use, or not allowed)";
    return nullptr;
  }
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  // A Stop() before the accept loop has begun would be missed and leave the thread running.
  const auto start = std::chrono::steady_clock::now();
  while (!impl.server.is_running() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return server;
}

DevServer::~DevServer() {
  Stop();
}

int DevServer::port() const {
  return impl_->port;
}

std::string DevServer::BaseUrl() const {
  // An IPv6 host needs brackets to keep its colons apart from the port's: ::1 on port 8080 becomes
  // [::1]:8080.
  const bool v6 = impl_->host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + impl_->host + "]" : impl_->host) + ":" + std::to_string(impl_->port);
}

void DevServer::Wait() {
  if (impl_->thread.joinable()) impl_->thread.join();
}

void DevServer::Stop() {
  if (!impl_) return;
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace devserver
