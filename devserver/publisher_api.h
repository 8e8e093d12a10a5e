#pragma once
// The publisher's web API as plain functions of a request: the time endpoints, the signed remote
// configuration and its QA variant, the geolocation answer, the attribution check and a health
// endpoint. The socket server and the driver's in-process web client both hand their requests here,
// so a scripted run meets exactly the server the window meets. Safe to call from several threads.

#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "devserver/publisher_options.h"
#include "engine/net/http.h"
#include "engine/text/date_time.h"

namespace devserver {

struct ApiRequest {
  std::string method = "GET";
  std::string url;  // the full address as the client sent it: scheme, host, port, path and query
  std::vector<engine::HttpHeader> headers;
  std::string body;
};

struct ApiResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

// One request as the log keeps it: secrets (signatures, keys, tokens) masked.
struct LoggedRequest {
  std::string time;
  std::string method;
  std::string path;
  std::string authorization;
  int status = 0;
};

class PublisherApi {
 public:
  // `clock` is the publisher's UTC time (real time on the socket, the device clock in-process).
  PublisherApi(PublisherOptions options, std::function<engine::DateTime()> clock);

  static constexpr const char* kTimePath = "/v1/abtests/time";
  static constexpr const char* kPlainTimePath = "/v1/utime";
  static constexpr const char* kConfigPrefix = "/v1/abtests/";
  static constexpr const char* kGeolocationPath = "/v1/geolocation";
  static constexpr const char* kVerifyPath = "/v1/attribution/verify";
  static constexpr const char* kHealthPath = "/v1/health";
  // How many of the latest requests Requests() keeps.
  static constexpr size_t kKeptRequests = 1000;
  // How many attribution checks the replay guard holds at most; more within one replay window are
  // refused rather than forgotten.
  static constexpr size_t kMaxHeldChecks = 100000;

  ApiResponse Handle(const ApiRequest& request);

  // The latest requests (at most kKeptRequests), oldest first.
  std::vector<LoggedRequest> Requests() const;
  const PublisherOptions& options() const { return options_; }
  // Called for every request handled, with its masked record (from the server's threads).
  void SetRequestListener(std::function<void(const LoggedRequest&)> listener);
  engine::DateTime Now() const { return clock_(); }

 private:
  ApiResponse Route(const ApiRequest& request, const std::string& path, const std::string& query);
  ApiResponse RemoteConfig(const ApiRequest& request, const std::string& appId, bool qa);
  ApiResponse Verify(const ApiRequest& request);
  ApiResponse Geolocation(const std::string& query);

  PublisherOptions options_;
  std::function<engine::DateTime()> clock_;
  mutable std::mutex mutex_;
  std::mt19937_64 random_;
  // Every check accepted within the replay window, by id, and the same by event time for pruning.
  std::map<std::string, long long> seenChecks_;
  std::multimap<long long, std::string> checksByTime_;
  std::vector<LoggedRequest> requests_;
  std::function<void(const LoggedRequest&)> listener_;
};

}  // namespace devserver
