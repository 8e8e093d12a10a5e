#pragma once
// Web requests as the game sees them: a request goes out, and one answer comes back later, on the main
// thread, during the frame's polling step. The answer's result kind tells a caller whether it reached the
// server at all, got an error page, or got a body it could not use.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HttpResult { Success, ConnectionError, ProtocolError, DataProcessingError };

// "Success", "ConnectionError", "ProtocolError", "DataProcessingError" (callers put these in log lines).
std::string_view ToString(HttpResult result);

struct HttpHeader {
  std::string name;
  std::string value;
};

// The first header called `name`, compared without case as HTTP does; nullptr when there is none.
const HttpHeader* FindHeader(const std::vector<HttpHeader>& headers, std::string_view name);

struct HttpRequest {
  std::string method = "GET";  // GET or POST; other methods are sent as they are
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  double timeoutSeconds = 10;  // the whole request, redirects included
};

struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  long status = 0;  // HTTP status, 0 when none was received
  std::string body;
  std::vector<HttpHeader> headers;
  std::string error;  // human-readable reason when result != Success
};

using HttpRequestId = uint64_t;
using HttpHandler = std::function<void(const HttpResponse&)>;

class Http {
 public:
  virtual ~Http() = default;

  // Queues a request and answers its id (never 0). `done` runs later, on the main thread, from Poll():
  // never from inside Send, so a caller may finish setting up its own state after sending.
  virtual HttpRequestId Send(HttpRequest request, HttpHandler done) = 0;
  // The handler of `id` never runs. Unknown or finished ids are ignored.
  virtual void Cancel(HttpRequestId id) = 0;
  // Frame step 2: moves transfers along and runs the handlers of requests that finished. Handlers may
  // Send and Cancel; a request sent from a handler is answered in a later Poll at the earliest.
  virtual void Poll() = 0;
  // Requests whose handler has neither run nor been cancelled.
  virtual size_t PendingCount() const = 0;
};

}  // namespace engine
