/*
 * Runs the root module from waking to destruction and sets the whole tree going. Waking registers
 * the remote defaults and counts the session; starting sends the first probe and then calls
 * Initialize, unless the QA console is to do that. InitializeModule works out the day counts and
 * relies on the session number already being set. The load report follows when the tree completes,
 * while Update repeats the probe on a clock of its own. Features outside the core are reached
 * through HXFrameworkLinks, where an empty link just skips the feature.
 */
#include "halvex/core/hx_core.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/device/device.h"
#include "engine/loop/engine.h"
#include "engine/net/http.h"
#include "engine/store/pref_store.h"
#include "halvex/core/hx_event_fields.h"
#include "halvex/core/hx_framework_links.h"
#include "halvex/core/hx_remote_values.h"
#include "halvex/utils/device_info.h"
#include "halvex/utils/version_utils.h"
#include "platform/platform.h"

namespace halvex {
namespace {

constexpr const char* kSessionKey = "CurrentSessionNumber";
constexpr const char* kFirstCoKey = "dateFirstCo";
constexpr const char* kLastCoKey = "dateLastCo";

// Whole days from `since` to `now`, truncated; a date in the future (a clock set back) counts as 0.
int WholeDaysSince(engine::DateTime since, engine::DateTime now) {
  const double days = (now - since).TotalDays();
  // Truncation makes 47 hours, about 1.96 days, count as 1. The negated test would also turn a NaN
  // into 0.
  if (!(days > 0)) return 0;
  // The cap keeps the value within int, since casting a larger double is undefined behaviour.
  return static_cast<int>(std::min(days, 1e9));
}

// Gives an empty text when no host is configured, which turns off both Probe and the clock in
// Update. Trailing slashes go first, so a host ending in two of them still gets a single slash
// before v1.
std::string HealthAddress() {
  const platform::Platform* p = platform::Platform::Current();
  if (p == nullptr || p->settings().apiHost.empty()) return {};
  std::string base = p->settings().apiHost;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/v1/health";
}

bool ShouldStartQAMode() {
  const auto should = HXFrameworkLinks::Get().shouldStartQAMode;
  return should != nullptr && should();
}

void SendDesignEvent(const std::string& eventId, const HXEventFields& fields) {
  if (const auto send = HXFrameworkLinks::Get().sendDesignEvent) send(eventId, fields);
}

}  // namespace

void HXCore::InitializeCallbacks() {
  const HXFrameworkLinks& links = HXFrameworkLinks::Get();
  // Brought up here if needed, because the defaults must be registered before the values are read.
  // The later lookups pass false and cope with a null result.
  if (HXRemoteValues* manager = HXFrameworkLinks::RemoteValues(/*create=*/true)) {
    manager->AddDefaultIfAbsent("HXLogLevel", 0);
    manager->AddDefaultIfAbsent("HXNoAds", 0);
    manager->AddDefaultIfAbsent("CheckInternetDelayWhenConnected", kCheckDelayWhenConnected);
    manager->AddDefaultIfAbsent("CheckInternetDelayWhenNotConnected", kCheckDelayWhenNotConnected);
    manager->AddDefaultIfAbsent("HXNoInternetPopup", false);
    const engine::Device* device = engine().device();
    manager->AddDefaultIfAbsent("HXVersionToBeUpdated",
                                device != nullptr ? device->AppVersion() : std::string());
    manager->AddDefaultIfAbsent("HXUpdatePopupClosable", true);
    // Read once the remote values are final, before the consent flow starts the mediation.
    Listen(manager->ValuesModule().Callbacks().OnInitialized.Subscribe([this](bool) {
      const HXRemoteValues* values = HXFrameworkLinks::RemoteValues(/*create=*/false);
      if (noAds_ || values == nullptr || !values->GetBooleanValue("HXNoAds")) return;
      // Set before the event is raised, so a receiver that asks IsNoAd already gets true. It also
      // stops a second completion of the remote values from raising the event again.
      noAds_ = true;
      Log("All ads removed for this session !");
      callbacks_.OnAdsRemoved.Raise();
    }));
  }
  if (links.onConsentComplete != nullptr) Listen(links.onConsentComplete([this] { CheckRequiredVersion(); }));
  InitWithoutTimer();
  if (ShouldStartQAMode()) {
    Log("Initializing QA mode...");
    // The console starts the SDK itself once the tester's choice is made.
    if (links.addQAConsole != nullptr) links.addQAConsole(node());
  }
  Listen(callbacks_.OnInitialized.Subscribe([this](bool) { SendLoadReport(); }));
}

void HXCore::OnAwake() {
  engine::PrefStore* prefs = engine().prefs();
  if (prefs == nullptr) {
    LogWarning("No preference store: sessions are not counted");
    return;
  }
  // A negative stored count is treated as 0: the first session is number 1, and a stored 3 becomes
  // 4. Without a preference store the number stays 0.
  currentSessionNumber_ = std::max(0, prefs->GetInt(kSessionKey, 0)) + 1;
  prefs->SetInt(kSessionKey, currentSessionNumber_);
}

void HXCore::OnStart() {
  // Play time counts from the SDK's start.
  if (const auto start = HXFrameworkLinks::Get().startPlaytimeMeasurement) start();
  // Must come before Probe, which does nothing while the address is empty.
  probeAddress_ = HealthAddress();
  // The first probe at once, so a game started offline knows it from its first seconds.
  Probe();
  if (!ShouldStartQAMode()) Initialize();
}

void HXCore::InitializeModule() {
  engine::PrefStore* prefs = engine().prefs();
  const engine::Device* device = engine().device();
  const engine::DateTime now =
      device != nullptr ? device->Now()
                        : engine::DateTime::SpecifyKind(engine::DateTime(), engine::DateTimeKind::Local);
  const std::string nowText = now.ToInvariantString();
  // Both dates begin as now, so a first start, or a start without a preference store, gives 0 days
  // for each.
  engine::DateTime firstCo = now, lastCo = now;
  if (prefs == nullptr || !prefs->HasKey(kFirstCoKey)) {
    isFirstConnection_ = true;
    if (prefs != nullptr) prefs->SetString(kFirstCoKey, nowText);
    Log(fmt::format("Save Date First Connection : {}", nowText));
  } else {
    const engine::TimeSpan offset = device != nullptr ? device->UtcOffset() : engine::TimeSpan();
    auto parse = [&](const char* key) {
      const std::string text = prefs->GetString(key);
      auto parsed = engine::DateTime::ParseInvariant(text, offset);
      if (!parsed) LogWarning("Current date is not stored with InvariantCulture format!");
      // An unreadable date counts as now and so gives 0 days. The first date is not rewritten in
      // that case, so the warning comes back at the next start.
      return parsed.value_or(now);
    };
    firstCo = parse(kFirstCoKey);
    lastCo = prefs->HasKey(kLastCoKey) ? parse(kLastCoKey) : now;
  }
  daysSinceFirstConnection_ = WholeDaysSince(firstCo, now);
  daysSinceLastConnection_ = WholeDaysSince(lastCo, now);
  // Written only after the previous date has been read above. Stored any earlier, it would make
  // the days since the last start come out as 0 every time.
  if (prefs != nullptr) prefs->SetString(kLastCoKey, nowText);
  Log(fmt::format("Day since first connection : {}", daysSinceFirstConnection_));
  Log(fmt::format("Day since last connection : {}", daysSinceLastConnection_));
  Log(fmt::format("Session #: {}", currentSessionNumber_));
  // Without a preference store the session number is 0, so the figures are then not sent at all
  // rather than at every start.
  if (currentSessionNumber_ == 1 && device != nullptr) {
    const DeviceInfo info(*device);
    SendDesignEvent("HardwareInfo", HXEventFields{{"Type", info.DeviceType},
                                                  {"Model", info.DeviceModel},
                                                  {"Name", info.DeviceName},
                                                  {"SystemMemory", info.SystemMemorySize},
                                                  {"GraphicsMemory", info.GraphicsMemorySize},
                                                  {"ProcessorCount", info.ProcessorCount},
                                                  {"ProcessorFrequency", info.ProcessorFrequency}});
  }
  // Ends the core's own part only. Modules that wait for the core's Initialization event start
  // after this method returns, so they find the day counts ready.
  InitializationComplete(true);
}

// Runs on each OnInitialized of the core. A failure can be followed by a late success, so a second
// report with newer flags is possible.
void HXCore::SendLoadReport() {
  HXEventFields fields;
  std::vector<const HXModule*> modules{this};
  for (const HXModule* m : Descendants()) modules.push_back(m);
  for (const HXModule* module : modules) {
    const HXModuleInfo& info = module->ModuleInfo();
    const std::string id = info.Id.empty() ? std::string(module->EventName()) : info.Id;
    // The core is listed first and its descendants follow depth-first, so when two modules share
    // an id, the one met first is reported.
    if (fields.contains(id)) continue;
    // A loaded module of version 1.2.0 reads "1.2.0:True". IsInitialized takes the children into
    // account, so one failed child turns its ancestors to False as well.
    fields.emplace(id, fmt::format("{}:{}", info.Version, module->IsInitialized() ? "True" : "False"));
  }
  SendDesignEvent("SDKLoadComplete", fields);
}

// The remote "HXVersionToBeUpdated" names the oldest version still wanted. This build has no update
// pop-up to show, so an older app says so in the log only.
void HXCore::CheckRequiredVersion() {
  const HXRemoteValues* manager = HXFrameworkLinks::RemoteValues(/*create=*/false);
  const engine::Device* device = engine().device();
  if (manager == nullptr || device == nullptr) return;
  const std::string required = manager->GetStringValue("HXVersionToBeUpdated");
  // The default registered in InitializeCallbacks is the app's own version, so without a remote
  // value the two are equal and nothing is logged. An app at 1.4.0 with 1.5.0 required gets the
  // warning.
  if (VersionUtils::CompareVersions(device->AppVersion(), required) ==
      CompareVersionResult::SecondIsGreater) {
    LogWarning(
        fmt::format("This version ({}) is older than the required {}", device->AppVersion(), required));
  }
}

void HXCore::Update(float dt) {
  // Nothing to probe without a web client or a configured host: no clock, no log line, no allocation.
  if (probing_ || probeAddress_.empty() || engine().http() == nullptr) return;
  // The clock stands still while a request is in flight and the answer sets it back to 0, so the
  // delay is measured from the last answer, not from the last request.
  sinceProbe_ += dt;
  const HXRemoteValues* manager = HXFrameworkLinks::RemoteValues(/*create=*/false);
  const double delay =
      isConnected_
          ? (manager ? manager->NumberOr("CheckInternetDelayWhenConnected", kCheckDelayWhenConnected)
                     : kCheckDelayWhenConnected)
          : (manager ? manager->NumberOr("CheckInternetDelayWhenNotConnected", kCheckDelayWhenNotConnected)
                     : kCheckDelayWhenNotConnected);
  // A remote delay of 0 or below is raised to one second, so probes cannot run on every frame. The
  // comparison is strict: with a delay of 5 and frames of half a second, 5.0 still waits and 5.5
  // probes.
  if (sinceProbe_ <= std::max(delay, 1.0)) return;
  Log(fmt::format("Checking internet connection after {} secs...", std::round(sinceProbe_ * 100) / 100));
  Probe();
}

// The publisher's own health endpoint, never a third party: the player's traffic goes nowhere it
// would not go anyway. Without a configured host there is nothing to probe.
void HXCore::Probe() {
  sinceProbe_ = 0;
  engine::Http* http = engine().http();
  if (http == nullptr || probeAddress_.empty()) return;
  engine::HttpRequest request;
  request.url = probeAddress_;
  request.timeoutSeconds = 5;
  probing_ = true;
  probeId_ = http->Send(std::move(request), [this](const engine::HttpResponse& response) {
    probing_ = false;
    probeId_ = 0;
    sinceProbe_ = 0;
    // Only Success counts as connected. Any other result makes Update use the offline delay, which
    // by default asks again after 5 seconds instead of 30.
    isConnected_ = response.result == engine::HttpResult::Success;
    Log(isConnected_ ? "...Internet connection OK !" : "...No internet connection !");
  });
}

void HXCore::OnDestroy() {
  // The answer handler captures this, so a request still in flight is cancelled before the core
  // goes away. An id of 0 means that none is pending.
  if (probeId_ != 0 && engine().http() != nullptr) engine().http()->Cancel(probeId_);
  probeId_ = 0;
  HXModuleAbstract::OnDestroy();
}

void HXCore::Inspect(engine::Inspector& inspector) const {
  inspector.Field("sessionNumber", currentSessionNumber_);
  inspector.Field("isFirstConnection", isFirstConnection_);
  inspector.Field("daysSinceFirstConnection", daysSinceFirstConnection_);
  inspector.Field("daysSinceLastConnection", daysSinceLastConnection_);
  inspector.Field("isConnectedToInternet", isConnected_);
  inspector.Field("initialized", IsInitialized());
  // Completed includes modules that ended in failure, so this can equal the total below while
  // "initialized" is still false.
  inspector.Field("subModulesCompleted", TotalSubModulesCompleted());
  inspector.Field("subModules", TotalSubModules());
}

}  // namespace halvex
