#pragma once
// The fetch, cache and merge flow that both fetching modules share: the cache applied before any
// request, the signed GET to the publisher's service, and the answer merged into the cache, the A/B
// test and the table of values. A broken answer changes nothing: the cache and the values stay as they
// were and the fetch reports failure.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/net/http.h"
#include "halvex/remote_config/hx_abtest.h"
#include "halvex/remote_config/hx_remote_config_answer.h"
#include "halvex/remote_config/hx_remote_config_cache.h"

namespace halvex {

class HXModule;

class HXRemoteConfigFetch {
 public:
  static constexpr const char* kServicePath = "/v1/abtests/";
  static constexpr double kTimeoutSeconds = 30;

  explicit HXRemoteConfigFetch(HXModule& module) : module_(module) {}
  ~HXRemoteConfigFetch() { Cancel(); }
  HXRemoteConfigFetch(const HXRemoteConfigFetch&) = delete;
  HXRemoteConfigFetch& operator=(const HXRemoteConfigFetch&) = delete;

  // The service's address for this app: host + "/v1/abtests/" + application id; empty without a host.
  static std::string ServiceAddress();
  // The cache file of this run; empty when the run keeps its files in memory.
  static std::filesystem::path CacheFile();
  // Removes the cache (a reset install starts without the values and the test of the old one).
  static void RemoveCache();

  // Start step: the cache is read and applied before any request.
  void ApplyCacheAtStart();
  // Creates the cache file as an empty object when there is none.
  void EnsureCacheFile();

  // Sends the signed GET to `address` (or, in QA mode, takes the console's chosen variables as the
  // answer). `done(success)` runs once the answer is merged or the fetch failed. With `completeModule`
  // the module's own initialization completes with the outcome.
  void Fetch(const std::string& address, bool completeModule, std::function<void(bool)> done = {});
  // Merges an answer text as the service would have sent it.
  // `qaAnswer`: the text is the QA console's chosen variables, not the service's answer.
  void OnFetchedData(const std::string& text, bool completeModule, const std::function<void(bool)>& done,
                     bool qaAnswer = false);
  void Cancel();

  bool isNewUser = true;
  const HXRemoteConfigCache& CurrentCache() const { return cache_; }
  const HXRemoteConfigAnswer& LastAnswer() const { return answer_; }
  bool InFlight() const { return requestId_ != 0; }

  static HXABTest ToABTest(const nlohmann::ordered_json& node);

 private:
  void LoadCache();
  // `answered`: this run has an answer merged into the cache (false for the cache at start).
  void ApplyCache(bool answered);
  void Finish(bool success, bool completeModule, const std::function<void(bool)>& done);
  void FetchFailed(const std::string& why, bool completeModule, const std::function<void(bool)>& done);

  HXModule& module_;
  HXRemoteConfigCache cache_;
  HXRemoteConfigAnswer answer_;
  engine::HttpRequestId requestId_ = 0;
};

}  // namespace halvex
