#pragma once
// Placeholder of the web request interface; replaced by the net module.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
namespace engine {
enum class HttpResult { Success, ConnectionError, ProtocolError, DataProcessingError };
struct HttpHeader {
  std::string name, value;
};
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  double timeoutSeconds = 10;
};
struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  long status = 0;
  std::string body;
  std::vector<HttpHeader> headers;
  std::string error;
};
using HttpRequestId = uint64_t;
class Http {
 public:
  virtual ~Http() = default;
  virtual HttpRequestId Send(HttpRequest request, std::function<void(const HttpResponse&)> done) = 0;
  virtual void Cancel(HttpRequestId id) = 0;
  virtual void Poll() = 0;
  virtual size_t PendingCount() const = 0;
};
}  // namespace engine
