/*
 * Obtains a remote-configuration answer, over HTTP or from the QA console, and merges it into the
 * cache, the current values and the cache file. Both sources lead to OnFetchedData, which parses
 * the text, reloads the cache, merges configurations and the A/B test, applies the result and then
 * saves it. Refused answers and failed requests go through FetchFailed, and both outcomes meet in
 * Finish, which informs the module and the caller. requestId_ is non-zero while a request is
 * pending, which lets a new Fetch or the destructor cancel it.
 */
#include "halvex/remote_config/hx_remote_config_fetch.h"

#include <fmt/format.h>

#include <mutex>
#include <set>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/core/hx_module.h"
#include "halvex/qa/hx_qa_mode_console.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "halvex/utils/hx_request_signer.h"
#include "platform/platform.h"

namespace halvex {
namespace {

using Json = nlohmann::ordered_json;

engine::DateTime LocalNow() {
  const engine::Engine* engine = engine::Engine::Current();
  // Without an engine or a device the result is a default-constructed DateTime, not the current
  // time.
  const engine::Device* device = engine != nullptr ? engine->device() : nullptr;
  return device != nullptr ? device->Now() : engine::DateTime();
}

// The host part of an address, without port or brackets.
std::string HostOf(std::string_view url) {
  if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (const size_t at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  // A bracketed IPv6 host contains colons itself, so it must be handled before the port is cut at
  // the first one: "[::1]:8080" gives "::1".
  if (!url.empty() && url.front() == '[') return std::string(url.substr(1, url.find(']') - 1));
  return std::string(url.substr(0, url.find(':')));
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.starts_with("127.");
}

// Said once per host and run: the digest of the secret goes out as the key whenever there is no API key.
void WarnAboutDigestKey(const HXModule& module, const std::string& address) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  const std::string host = HostOf(address);
  if (IsLoopback(host)) return;
  {
    // The set is shared by every caller in the process. The lock covers only the insertion and is
    // released before the message is logged.
    std::lock_guard lock(mutex);
    if (!warned.insert(host).second) return;
  }
  module.LogWarning(fmt::format(
      "No API key is set: the MD5 digest of the signing secret is sent to {} as the key. Set an API key "
      "(api_key in settings.json or ARENHOLD_API_KEY).",
      Printable(host)));
}

}  // namespace

std::string HXRemoteConfigFetch::ServiceAddress() {
  const platform::Platform* p = platform::Platform::Current();
  const engine::Engine* engine = engine::Engine::Current();
  if (p == nullptr || p->settings().apiHost.empty() || engine == nullptr || engine->device() == nullptr) {
    return {};
  }
  // Trailing slashes are trimmed from this copy because kServicePath starts with one: "host/"
  // becomes "host/v1/abtests/" plus the application id.
  std::string base = p->settings().apiHost;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + kServicePath + engine->device()->AppIdentifier();
}

std::filesystem::path HXRemoteConfigFetch::CacheFile() {
  const platform::Platform* p = platform::Platform::Current();
  if (p == nullptr || p->dataDir().empty()) return {};
  return p->dataDir() / HXRemoteConfigCache::kFileName;
}

void HXRemoteConfigFetch::RemoveCache() {
  const std::filesystem::path file = CacheFile();
  if (file.empty()) return;
  std::error_code error;
  // The error_code overload does not throw, and a file that is already absent is not an error, so
  // only a real failure is logged.
  std::filesystem::remove(file, error);
  if (error) engine::Log::Warning("[HX RemoteConfig] Cannot remove {}: {}", file.string(), error.message());
}

void HXRemoteConfigFetch::LoadCache() {
  const std::filesystem::path file = CacheFile();
  // Without a data folder the cache lives in memory for the run.
  if (file.empty()) return;
  std::string warning;
  cache_.Load(file, warning);
  if (!warning.empty()) module_.LogWarning(fmt::format("{}: {}; it reads as empty", file.string(), warning));
}

void HXRemoteConfigFetch::EnsureCacheFile() {
  const std::filesystem::path file = CacheFile();
  std::error_code ignored;
  // On an error this form of exists returns false, so the code goes on to Save, which reports its
  // own failure.
  if (file.empty() || std::filesystem::exists(file, ignored)) return;
  std::string error;
  // A temporary cache supplies the empty object, so cache_ is neither written nor changed.
  if (!HXRemoteConfigCache().Save(file, error)) module_.LogWarning("Cannot create the cache: " + error);
}

HXABTest HXRemoteConfigFetch::ToABTest(const Json& node) {
  auto text = [&node](const char* member) { return HXRemoteConfigAnswer::MemberText(node, member); };
  // The texts are passed by position and all have the same type, so swapping two of them would
  // still compile. Keep this order in step with HXABTest.
  return HXABTest{text("id"),
                  text("name"),
                  text("startTs"),
                  text("endTs"),
                  text("maturationTime"),
                  text("cohort"),
                  text("app_id"),
                  text("type"),
                  text("os"),
                  text("build"),
                  text("status"),
                  text("quality"),
                  text("lastUpdateUserId"),
                  text("updateTime")};
}

void HXRemoteConfigFetch::ApplyCache(bool answered) {
  HXRemoteConfigManager* manager = HXRemoteConfigManager::Instance();
  if (manager == nullptr) return;
  // One reading of the clock serves both checks. With two readings a test could expire in between,
  // leaving its parameters applied while no test is reported as current.
  const engine::DateTime now = LocalNow();
  manager->ApplyRemoteValues(cache_.Parameters(now), answered);
  const Json* test = cache_.AbTest();
  if (test == nullptr || !HXRemoteConfigCache::IsValid(*test, now)) {
    module_.Log("No current A/B Test running.");
    // A test that left the cache is no longer the player's.
    manager->SetCurrentABTest(std::nullopt);
    return;
  }
  manager->SetCurrentABTest(ToABTest(*test));
}

void HXRemoteConfigFetch::ApplyCacheAtStart() {
  LoadCache();
  ApplyCache(/*answered=*/false);
}

// `done` can run before Fetch returns: QA mode and the failed checks below finish on the spot.
// Callers must therefore have their own state ready before calling.
void HXRemoteConfigFetch::Fetch(const std::string& address, bool completeModule,
                                std::function<void(bool)> done) {
  // Comes before the address and signing checks, so QA mode works without a host or a signing
  // secret.
  if (HXQAModeConsole::IsInQAMode()) {
    module_.Log("QA mode: the chosen variables are the answer");
    OnFetchedData(HXQAModeConsole::GetRCVariablesSetting(), completeModule, done, /*qaAnswer=*/true);
    return;
  }
  const platform::Platform* p = platform::Platform::Current();
  engine::Engine* engine = engine::Engine::Current();
  engine::Http* http = engine != nullptr ? engine->http() : nullptr;
  // An empty address is how ServiceAddress reports that it could not build one.
  if (address.empty() || p == nullptr || http == nullptr) {
    FetchFailed("no remote-configuration host is configured", completeModule, done);
    return;
  }
  if (!HXRequestSigner::CanSign(p->settings())) {
    FetchFailed("no signing secret is configured", completeModule, done);
    return;
  }
  const engine::Settings& settings = p->settings();
  if (settings.apiKey.find_first_not_of(" \t\r\n") == std::string::npos) WarnAboutDigestKey(module_, address);
  // The engine cannot be null here, since `http` was obtained from it. The device still can be,
  // and its headers are then sent with empty values.
  const engine::Device* device = engine->device();
  engine::HttpRequest request;
  request.url = address;
  request.timeoutSeconds = kTimeoutSeconds;
  request.headers = {{"Content-Type", "application/json"},
                     {"User-Agent", device != nullptr ? device->DeviceModel() : std::string()},
                     {"Authorization", HXRequestSigner::Authorization(settings, address)},
                     {"x-device-id", device != nullptr ? device->DeviceUniqueId() : std::string()},
                     {"x-app-build", device != nullptr ? device->AppVersion() : std::string()},
                     {"x-os-version", device != nullptr ? device->OperatingSystem() : std::string()}};
  // A command line that repeats the request, with the signature left out: the key and the signature
  // are masked by the log as well, this keeps them out even of a log without the masker.
  std::string curl = "curl " + Printable(address, 4096) + " ";
  // Has to run before Send, which is given the request by move.
  for (const engine::HttpHeader& header : request.headers) {
    const std::string value = header.name == "Authorization" ? std::string("***") : Printable(header.value);
    curl += fmt::format("-H \"{}: {}\" ", header.name, value);
  }
  module_.Log("Request sent : " + curl);
  // Only one request is tracked at a time. If the old one were left running, its id would be lost
  // and its callback would later reset the id of the new one. A call that fails the checks above
  // never gets here and leaves an earlier request running.
  Cancel();
  // The callback outlives this call, so it holds copies of `done` and `completeModule`. It also
  // holds a bare `this`, which is why the destructor calls Cancel.
  requestId_ =
      http->Send(std::move(request), [this, completeModule, done](const engine::HttpResponse& response) {
        // Cleared before anything else, so InFlight() is already false when `done` runs and a
        // Fetch started from there does not try to cancel the finished request.
        requestId_ = 0;
        if (response.result != engine::HttpResult::Success) {
          std::string why = fmt::format("{} {}", engine::ToString(response.result), response.status);
          if (!response.error.empty()) why += ": " + response.error;
          FetchFailed(why, completeModule, done);
          return;
        }
        OnFetchedData(response.body, completeModule, done);
      });
}

void HXRemoteConfigFetch::Cancel() {
  if (requestId_ == 0) return;
  if (engine::Engine* engine = engine::Engine::Current(); engine != nullptr && engine->http() != nullptr) {
    engine->http()->Cancel(requestId_);
  }
  // Reset even when the engine or its Http is gone, so InFlight() does not stay true.
  requestId_ = 0;
}

void HXRemoteConfigFetch::FetchFailed(const std::string& why, bool completeModule,
                                      const std::function<void(bool)>& done) {
  module_.Log("Fetch KO");
  module_.LogWarning(Printable(why));
  Finish(false, completeModule, done);
}

void HXRemoteConfigFetch::Finish(bool success, bool completeModule, const std::function<void(bool)>& done) {
  // The check keeps a later fetch from completing an already initialized module again. The module
  // hears the outcome before `done` does.
  if (completeModule && !module_.IsInitialized()) module_.InitializationComplete(success);
  if (done) done(success);
}

void HXRemoteConfigFetch::OnFetchedData(const std::string& text, bool completeModule,
                                        const std::function<void(bool)>& done, bool qaAnswer) {
  std::string error;
  std::optional<HXRemoteConfigAnswer> answer = HXRemoteConfigAnswer::Parse(text, error);
  if (!answer) {
    // A captive portal's page or a cut body: nothing of it reaches the cache or the values.
    FetchFailed("the answer is refused: " + error, completeModule, done);
    return;
  }
  // Reached only by an answer that parsed, so LastAnswer() keeps the previous good one after a
  // refusal.
  answer_ = std::move(*answer);
  // The merge starts from the file, which may have been removed or rewritten since this object
  // last read it. Without a data folder LoadCache does nothing and the merge builds on cache_ as
  // it stands.
  LoadCache();
  // By default dump throws on invalid UTF-8; the replace handler keeps a badly encoded text from
  // ending the merge at a log line.
  for (const Json& node : answer_.configs)
    module_.Log(Printable(node.dump(-1, ' ', false, Json::error_handler_t::replace)));
  if (answer_.abtest)
    module_.Log(Printable(answer_.abtest->dump(-1, ' ', false, Json::error_handler_t::replace)));
  if (answer_.skipped > 0)
    module_.LogWarning(fmt::format("{} answered nodes skipped (no name or no known type)", answer_.skipped));

  cache_.ReplaceConfigs(answer_.configs);
  const engine::DateTime now = LocalNow();
  const std::string answeredName =
      answer_.abtest ? Printable(HXRemoteConfigAnswer::MemberText(*answer_.abtest, "name")) : std::string();
  switch (cache_.UpdateAbTest(answer_.abtest, isNewUser, now, /*testerChoice=*/qaAnswer)) {
    case HXRemoteConfigCache::AbTestChange::NoTestInAnswer:
      module_.Log("Response doesn't contain any A/B Test");
      break;
    case HXRemoteConfigCache::AbTestChange::Joined:
      module_.Log("Attribution changed with new A/B Test : " + answeredName);
      // Joined is returned only when the answer holds a test, so the dereference is valid. The
      // event goes out on joining, not on later fetches that keep the test.
      HXAnalytics::NewDesignEvent("RemoteConfigCohort:" +
                                  Printable(HXRemoteConfigAnswer::MemberText(*answer_.abtest, "id"), 64));
      break;
    case HXRemoteConfigCache::AbTestChange::Canceled:
      module_.Log("The A/B Test was canceled: it is removed");
      break;
    case HXRemoteConfigCache::AbTestChange::Matured:
      module_.Log("The A/B Test has matured: it is removed");
      break;
    case HXRemoteConfigCache::AbTestChange::None:
    case HXRemoteConfigCache::AbTestChange::Kept:
      break;
  }
  // Applied before saving, so the new values take effect in this run even if the file cannot be
  // written. A failed write is only a warning, and the fetch still succeeds.
  ApplyCache(/*answered=*/true);

  if (const std::filesystem::path file = CacheFile(); !file.empty()) {
    std::string saveError;
    if (!cache_.Save(file, saveError)) module_.LogWarning("The cache could not be written: " + saveError);
  }
  module_.Log("Fetch OK");
  const platform::Platform* p = platform::Platform::Current();
  if (p == nullptr ||
      std::string_view(p->settings().apiKey).find_first_not_of(" \t") == std::string_view::npos) {
    module_.LogError("Selvane's API Key is missing in HXMainSettings.");
  }
  if (answer_.abtest) {
    for (const auto& [member, value] : answer_.abtest->items()) {
      // Strings are logged without JSON quotes; other kinds go through dump, because
      // get<std::string> throws on a value that is not a string.
      module_.Log(Printable(member, 64) + " : " +
                  Printable(value.is_string() ? value.get<std::string>()
                                              : value.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }
  }
  // Comes last, so `done` finds the values applied and the save already attempted.
  Finish(true, completeModule, done);
}

}  // namespace halvex
