/*
 * Asks an HTTP endpoint for the current time as text and hands it to a callback as UTC.
 * HasConnection and GetUtcTimeAsync each start a coroutine on the shared component, which looks up
 * the address in the platform settings, awaits one request (or one frame when the address is
 * empty) and then calls back. With no HTTP client the coroutine ends with a warning and no
 * callback. Instance sets the static pointer and the destructor clears it, so a later call can
 * build a new object.
 */
#include "game/core/u_time.h"

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/net/http.h"
#include "engine/net/web_request.h"
#include "engine/scene/node.h"
#include "platform/platform.h"

namespace game {
namespace {

// The response's own message comes first; the name of the result is used only when that message is
// empty.
std::string ErrorOf(const engine::HttpResponse& response) {
  if (!response.error.empty()) return response.error;
  return std::string(engine::ToString(response.result));
}

}  // namespace

UTime::~UTime() {
  // Cleared only while it still names this object, so destroying another instance leaves the
  // current one reachable.
  if (_instance == this) _instance = nullptr;
}

UTime& UTime::Instance(engine::Engine& engine) {
  if (_instance != nullptr) return *_instance;
  engine::Node& node = engine.CreateNode("UTime");
  engine.DontDestroyOnLoad(node);
  _instance = &node.AddComponent<UTime>();
  return *_instance;
}

std::string UTime::TimeServer() {
  const platform::Platform* services = platform::Platform::Current();
  return services != nullptr ? services->settings().timeHost : std::string();
}

std::optional<engine::DateTime> UTime::ParseNetworkTime(std::string_view text, engine::TimeSpan localOffset) {
  const auto parsed = engine::DateTime::ParseInvariant(text, localOffset, engine::ZoneHandling::ToUniversal);
  if (!parsed) return std::nullopt;
  // A value already marked UTC must not be shifted again. The rest is local time: 14:05:09 with an
  // offset of 9 hours becomes 05:05:09.
  if (parsed->Kind() == engine::DateTimeKind::Utc) return parsed;
  return parsed->ToUniversalTime(localOffset);
}

void UTime::HasConnection(ConnectionCallback callback) {
  StartCoroutine(Connection(std::move(callback)));
}

void UTime::GetUtcTimeAsync(TimeCallback callback) {
  StartCoroutine(UtcTime(std::move(callback)));
}

engine::Routine UTime::Connection(ConnectionCallback callback) {
  ++requests_;
  engine::Http* http = engine().http();
  if (http == nullptr) {
    // A run without any web client (a test of something else): nobody to ask and nothing to answer.
    engine::Log::Warning("[UTime] No web client: the network time is not asked for");
    co_return;
  }
  const std::string url = TimeServer();
  engine::HttpResponse response;
  if (!url.empty()) {
    engine::HttpRequest request;
    request.url = url;
    response = co_await engine::WebRequest(*http, std::move(request));
  } else {
    // Answered a frame later, as a request would be: a caller never hears back from inside its call.
    co_await engine::NextFrame();
  }
  if (callback) callback(response.result == engine::HttpResult::Success);
}

engine::Routine UTime::UtcTime(TimeCallback callback) {
  ++requests_;
  const std::string url = TimeServer();
  engine::Log::Info("Requesting network time from: {}", url);
  engine::Http* http = engine().http();
  if (http == nullptr) {
    engine::Log::Warning("[UTime] No web client: the network time is not asked for");
    co_return;
  }
  engine::HttpResponse response;
  // Preset for the empty address, where no request overwrites it and ErrorOf returns it as the
  // reason. A real request replaces the whole response, this text included.
  response.error = "no address for the network time";
  if (!url.empty()) {
    engine::HttpRequest request;
    request.url = url;
    response = co_await engine::WebRequest(*http, std::move(request));
  } else {
    co_await engine::NextFrame();
  }
  if (!callback) co_return;
  if (response.result != engine::HttpResult::Success) {
    callback(false, ErrorOf(response), engine::DateTime::MinValue());
    co_return;
  }
  const engine::Device* device = engine().device();
  const auto time =
      ParseNetworkTime(response.body, device != nullptr ? device->UtcOffset() : engine::TimeSpan());
  if (!time) {
    callback(false, "the network time is not a date and time", engine::DateTime::MinValue());
    co_return;
  }
  callback(true, std::string(), *time);
}

void UTime::Inspect(engine::Inspector& inspector) const {
  inspector.Field("timeServer", TimeServer());
  inspector.Field("requests", requests_);
}

}  // namespace game
