/*
 * Fetches the variables and reports through onComplete, either with the body as received or with a
 * reason fit to show. Missing preconditions are reported before anything is sent; the rest arrives
 * through the HTTP client's callback. requestId_ ties the steps together: Send sets it, the
 * callback and Cancel put it back to 0, and InFlight reads it.
 */
#include "halvex/qa/hx_qa_mode_web_client.h"

#include <fmt/format.h>

#include <exception>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "halvex/remote_config/hx_remote_config_answer.h"
#include "halvex/remote_config/hx_remote_config_fetch.h"
#include "halvex/utils/hx_request_signer.h"
#include "platform/platform.h"

namespace halvex {

std::string HXQAModeWebClient::RemoteConfigUrl() {
  const std::string address = HXRemoteConfigFetch::ServiceAddress();
  // An empty address stays empty, since "/" alone would pass the url.empty() check in
  // FetchRemoteVariables.
  return address.empty() ? address : address + "/";
}

void HXQAModeWebClient::FetchRemoteVariables(const std::string& token, Done onComplete) {
  try {
    engine::Engine* engine = engine::Engine::Current();
    const platform::Platform* p = platform::Platform::Current();
    const std::string url = RemoteConfigUrl();
    // This failure and the next call onComplete before FetchRemoteVariables returns, so the caller
    // must have its own state ready before the call.
    if (engine == nullptr || engine->http() == nullptr || p == nullptr || url.empty()) {
      onComplete(false, "No remote-configuration host is configured");
      return;
    }
    if (!HXRequestSigner::CanSign(p->settings())) {
      onComplete(false, "No signing secret is configured");
      return;
    }
    // From here on the token is a secret of the log, whatever line it would reach.
    engine::Log::AddSecret(token);
    const engine::Device* device = engine->device();
    engine::HttpRequest request;
    request.url = url;
    // The signature is made over the same `url` the request is sent to, so the two must change
    // together. Without a device the User-Agent and the build go out empty.
    request.headers = {{"Content-Type", "application/json"},
                       {"User-Agent", device != nullptr ? device->DeviceModel() : std::string()},
                       {"Authorization", HXRequestSigner::Authorization(p->settings(), token, url)},
                       {"x-device-id", token},
                       {"x-app-build", device != nullptr ? device->AppVersion() : std::string()},
                       {"x-qa-mode", "1"}};
    // requestId_ holds one id only; without this a second fetch would overwrite the first id, and
    // nothing could cancel that request any more.
    Cancel();
    // The callback captures `this`, so a request must not outlive the client; that is why the
    // destructor cancels.
    requestId_ =
        engine->http()->Send(std::move(request), [this, onComplete](const engine::HttpResponse& response) {
          // Cleared before onComplete runs, so that InFlight() is already false there and a new
          // fetch started from it keeps its own id.
          requestId_ = 0;
          if (response.result != engine::HttpResult::Success) {
            // The service says why in {"error": "..."}; otherwise its body or the transfer's reason.
            std::string reason = response.body.empty() ? response.error : response.body;
            // A body that is not JSON is no problem of its own here, so the parse error is
            // dropped. {"error":"bad token"} gives "bad token"; a plain text body is shown itself.
            std::string ignored;
            if (const auto json = HXRemoteConfigAnswer::ParseCapped(response.body, ignored);
                json && json->is_object() && json->contains("error") && (*json)["error"].is_string()) {
              reason = (*json)["error"].get<std::string>();
            }
            std::string message = Printable(reason);
            // A reason that is empty, or made only of control characters, falls back to the name
            // of the result.
            if (message.empty()) message = std::string(engine::ToString(response.result));
            engine::Log::Warning("[HX QA] The variables could not be fetched: {}", message);
            onComplete(false, message);
            return;
          }
          std::string error;
          const auto json = HXRemoteConfigAnswer::ParseCapped(response.body, error);
          if (!json || !json->is_array()) {
            const std::string message =
                json ? "The answer is not a JSON array" : "The answer is refused: " + error;
            engine::Log::Warning("[HX QA] {}", message);
            onComplete(false, message);
            return;
          }
          onComplete(true, response.body);
        });
  } catch (const std::exception& e) {
    // Covers what is thrown while the request is prepared and sent, not what a callback running
    // later throws.
    onComplete(false, e.what());
  }
}

void HXQAModeWebClient::Cancel() {
  if (requestId_ == 0) return;
  if (engine::Engine* engine = engine::Engine::Current(); engine != nullptr && engine->http() != nullptr) {
    engine->http()->Cancel(requestId_);
  }
  // Reset even when the engine is gone and there was nobody to tell.
  requestId_ = 0;
}

}  // namespace halvex
