#pragma once
// The local publisher on a socket: the PublisherApi behind an HTTP server on a loopback address, with
// its accept loop on a thread of its own. It refuses any address that is not loopback: it is a
// development tool, not a service for the network.

#include <memory>
#include <string>

#include "devserver/publisher_api.h"

namespace devserver {

class DevServer {
 public:
  // Binds `host`:`port` (0: a free port the system picks) and starts serving; null with `error` set
  // when the address is not loopback or cannot be bound.
  static std::unique_ptr<DevServer> Start(PublisherApi& api, const std::string& host, int port,
                                          std::string& error);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  int port() const;
  // "http://127.0.0.1:PORT"
  std::string BaseUrl() const;
  // Blocks until Stop() (from another thread or a signal handler's flag) ends the accept loop.
  void Wait();
  void Stop();

  static bool IsLoopbackAddress(const std::string& host);

 private:
  DevServer() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
