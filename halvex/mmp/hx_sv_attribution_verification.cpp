/*
 * Builds an attribution event as JSON, signs it and posts it to the publisher, then reports the
 * outcome to analytics, the log and the caller. SendEvent checks that a host and a signing secret
 * exist before it builds anything, and answers false at once if one is missing. Otherwise the
 * answer comes later, from the HTTP client's response handler. Both ways end in one shared
 * function, so every reported outcome leaves the same traces.
 */
#include "halvex/mmp/hx_sv_attribution_verification.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/net/http.h"
#include "engine/store/pref_store.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/core/hx_guard.h"
#include "halvex/utils/hx_request_signer.h"
#include "platform/platform.h"

namespace halvex {
namespace {

using Json = nlohmann::ordered_json;

// Records the outcome before it calls the caller, so the event and the log line exist even if the
// callback throws. An empty callback is allowed. On failure the message becomes the last part of
// the analytics event id.
void Finish(const std::function<void(bool)>& callback, bool success, const std::string& message) {
  if (success) {
    HXAnalytics::NewDesignEvent(HXAnalytics::CreateEventId({"cpe_post_request", "success"}));
    engine::Log::Info("[HX MMP] POST Request succeeded !");
  } else {
    HXAnalytics::NewDesignEvent(HXAnalytics::CreateEventId({"cpe_post_request", "failure", message}));
    engine::Log::Warning("[HX MMP] POST Request failed : {}", message);
  }
  if (callback) callback(success);
}

}  // namespace

// Works without an engine, device or platform: what they would supply becomes "0" or an empty
// string, and the member is still present. All values are text, the time included, so 1700000000
// is written as "1700000000". The ordered JSON type keeps the members in the order they are
// assigned here.
std::string HXSVAttributionVerification::Body(const std::string& eventToken, long long eventTime) {
  engine::Engine* engine = engine::Engine::Current();
  const engine::PrefStore* prefs = engine != nullptr ? engine->prefs() : nullptr;
  const engine::Device* device = engine != nullptr ? engine->device() : nullptr;
  platform::Platform* current = platform::Platform::Current();
  Json body;
  body["playtime"] = std::to_string(prefs != nullptr ? std::max(0, prefs->GetInt("playtime", 0)) : 0);
  body["ltv"] = prefs != nullptr ? prefs->GetString("ltv", "0") : std::string("0");
  body["appToken"] = current != nullptr ? current->settings().attributionAppToken : std::string();
  body["eventToken"] = eventToken;
  body["adid"] = current != nullptr ? current->attribution().Adid() : std::string();
  body["idfa"] = device != nullptr ? device->DeviceUniqueId() : std::string();
  body["eventTime"] = std::to_string(eventTime);
  return body.dump();
}

void HXSVAttributionVerification::SendEvent(const std::string& eventToken,
                                            std::function<void(bool)> requestCallback) {
  // The guard covers the whole preparation, since building the JSON can throw, for example when
  // the event token is not valid UTF-8.
  const bool sent = HXGuard(HXGuardLog("[HX MMP] "), {"An exception was raised during ", "SendEvent"}, [&] {
    engine::Engine* engine = engine::Engine::Current();
    platform::Platform* current = platform::Platform::Current();
    if (engine == nullptr || engine->http() == nullptr || current == nullptr ||
        current->settings().apiHost.empty()) {
      Finish(requestCallback, false, "no publisher address is configured");
      return;
    }
    if (!HXRequestSigner::CanSign(current->settings())) {
      Finish(requestCallback, false, "no signing secret is configured");
      return;
    }
    const engine::Device* device = engine->device();
    // Whole seconds since the Unix epoch, with the fraction cut off. Two calls for the same event
    // within one second therefore give the same time in the body. Without a device the time is 0.
    const long long eventTime =
        device != nullptr
            ? (device->UtcNow() - engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc)).Ticks() /
                  engine::TimeSpan::kTicksPerSecond
            : 0;
    engine::HttpRequest request;
    request.method = "POST";
    std::string base = current->settings().apiHost;
    while (!base.empty() && base.back() == '/') base.pop_back();
    request.url = base + kPath;
    request.body = Body(eventToken, eventTime);
    request.headers.push_back({"Content-Type", "application/json"});
    // The signature is computed over the text already stored in the request. Changing or
    // rebuilding the body after this point would make the two disagree.
    request.headers.push_back(
        {"Authorization", HXRequestSigner::Authorization(current->settings(), request.body)});

    // The line shows what was sent without the install's ids, the tokens or the signature.
    Json shown = Json::parse(request.body);
    // Only members with content are masked, so an empty one stays visible as empty in the log.
    // Body writes all four as strings; another type would make get throw.
    for (const char* member : {"appToken", "eventToken", "adid", "idfa"}) {
      if (!shown[member].get<std::string>().empty()) shown[member] = "***";
    }
    engine::Log::Info("[HX MMP] POST Request sent : {} {} body {} Authorization: HMAC ***", request.method,
                      request.url, shown.dump());
    // The response handler can run after SendEvent has returned, so it shares ownership of the
    // callback instead of referring to the parameter.
    auto callback = std::make_shared<std::function<void(bool)>>(std::move(requestCallback));
    engine->http()->Send(std::move(request), [callback](const engine::HttpResponse& response) {
      // Both conditions are needed: the transfer must have succeeded and the publisher must have
      // answered with a 2xx status.
      if (response.result == engine::HttpResult::Success && response.status >= 200 && response.status < 300) {
        Finish(*callback, true, {});
        return;
      }
      std::string message =
          response.error.empty() ? std::string(engine::ToString(response.result)) : response.error;
      // A status of 0 adds nothing to the message. With the error "refused", status 403 and body
      // "replay" the message reads "refused (403): replay".
      if (response.status != 0) message = fmt::format("{} ({}): {}", message, response.status, response.body);
      Finish(*callback, false, message);
    });
  });
  // Gives the caller an answer when the preparation threw before any other one was given.
  if (!sent && requestCallback) requestCallback(false);
}

}  // namespace halvex
