#include "game/core/timer_manager.h"

#include <cmath>
#include <string>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/net/http.h"
#include "engine/net/web_request.h"
#include "engine/store/pref_store.h"
#include "game/core/data_ctrl.h"
#include "game/core/day_authority.h"
#include "game/core/keep_first_instance.h"
#include "game/core/selvane_server_date_time.h"
#include "platform/platform.h"

namespace game {
namespace {

constexpr std::string_view kFetchError =
    "== Error when trying to get internet date time, check internet connection : ";

engine::TimeSpan LocalOffset(const engine::Engine& engine) {
  const engine::Device* device = engine.device();
  return device != nullptr ? device->UtcOffset() : engine::TimeSpan();
}

}  // namespace

TimerManager::~TimerManager() {
  if (Instance == this) Instance = nullptr;
}

std::string TimerManager::ServerUrl() {
  const platform::Platform* services = platform::Platform::Current();
  if (services == nullptr || services->settings().apiHost.empty()) return {};
  std::string base = services->settings().apiHost;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + SERVER_PATH;
}

void TimerManager::Awake() {
  KeepFirstInstance(Instance, *this);
}

void TimerManager::Start() {
  if (Instance != this) return;
  StopAllCoroutines();
  getTimeCor = updateTimeCor = retryCor = {};
  servCallCounter = 0;
  StartFetchTimeCor();
}

void TimerManager::OnApplicationFocus(bool hasFocus) {
  if (Instance != this) return;
  if (!hasFocus) {
    // The window keeps running while it is in the background, as a phone's app does not: the tick stops
    // here so that "LastConnexion" keeps the moment the player left and the next fetch measures the time
    // away. The fetch at the regain starts the tick again.
    StopCoroutine(updateTimeCor);
    updateTimeCor = {};
    return;
  }
  // A regain after the attempts were spent tries again from the start, rather than leaving the daily
  // reward and the missions without a clock for the rest of the session.
  if (servCallCounter >= maxServerCall) {
    servCallCounter = 0;
    StopCoroutine(retryCor);
    retryCor = {};
  }
  StartFetchTimeCor();
}

void TimerManager::StartFetchTimeCor() {
  StopCoroutine(getTimeCor);
  getTimeCor = {};
  if (servCallCounter < maxServerCall) {
    ++servCallCounter;
    getTimeCor = StartCoroutine(FetchTimeOnServer());
    return;
  }
  engine::Log::Info("==Couldn't connect to server after {} tries, stopping server calls", servCallCounter);
  StopAllCoroutines();
  getTimeCor = updateTimeCor = {};
  _hasInitialized = false;
  retryCor = StartCoroutine(RetryAfterGivingUp());
}

engine::Routine TimerManager::FetchTimeOnServer() {
  engine::HttpResponse response;
  engine::Http* http = engine().http();
  const std::string url = ServerUrl();
  if (http == nullptr) {
    // A run without any web client (a test of something else): nothing to ask, nothing to retry.
    engine::Log::Warning("==No web client: the trusted time is not fetched");
    getTimeCor = {};
    co_return;
  }
  if (url.empty()) {
    // No publisher configured is a machine without the service: a failure like any other.
    response.result = engine::HttpResult::ConnectionError;
    response.error = "no address for the time service";
  } else {
    engine::HttpRequest request;
    request.url = url;
    response = co_await engine::WebRequest(*http, std::move(request));
  }

  // A connection error is one of the failures too, and says so: it is not an empty answer.
  // Every failure ends this routine by starting the next fetch, which stops this one: the scheduler
  // finishes it once it is back at its suspension point.
  if (response.result != engine::HttpResult::Success) {
    engine::Log::Info("{}{}", kFetchError, engine::ToString(response.result));
    co_await engine::WaitForSecondsRealtime(kRetrySeconds);
    StartFetchTimeCor();
    co_return;
  }
  if (_hasInitialized) co_await engine::NextFrame();
  if (response.body.empty()) {
    engine::Log::Info("{}EMPTY_STRING", kFetchError);
    co_await engine::WaitForSecondsRealtime(kRetrySeconds);
    StartFetchTimeCor();
    co_return;
  }
  const auto fetched = SelvaneServerDateTime::ParseServerDateTime(response.body, LocalOffset(engine()));
  if (!fetched) {
    engine::Log::Info("==Error when parsing time -TimeManager-  -ParseServer3DateTime-");
    StartFetchTimeCor();
    co_return;
  }
  Initialized(*fetched);
}

void TimerManager::Initialized(engine::DateTime fetched) {
  _fetchTime = fetched;
  _currentTime = fetched + engine::TimeSpan::FromHours(kServerOffsetHours);
  _hasInitialized = true;
  servCallCounter = 0;
  const engine::PrefStore* store = engine().prefs();
  const bool connectedBefore = store != nullptr && store->HasKey(DataCtrl::LastConnexion.key());
  dayPassedOnStart = CheckIfDayElapsed(DataCtrl::LastConnexion.Get());
  if (!connectedBefore) DataCtrl::LastConnexion = _currentTime;
  // A save from before the install date was kept gets one at its next trusted time.
  if (store != nullptr && !store->HasKey(DataCtrl::InstallDate.key())) DataCtrl::InstallDate = _currentTime;
  // The day authority hears the new time before anyone else: a listener of the events below that
  // asks it for the day gets the day of this answer.
  if (DayAuthority::Instance != nullptr) DayAuthority::Instance->TrustedTimeReceived(_currentTime);
  OnTimerInitialized.Raise();
  CheckIfTimeSkipped();
  // Measured: from here on the time away counts from now, not from the last tick before the player
  // left, even if they leave again before the next tick.
  DataCtrl::LastConnexion = _currentTime;
  // The fetch routine is the caller: stopping it finishes it once it returns from here.
  StopCoroutine(getTimeCor);
  getTimeCor = {};
  StartTick();
}

void TimerManager::StartTick() {
  // One tick at a time, however many fetches succeed while it runs: two would run the clock double.
  StopCoroutine(updateTimeCor);
  updateTimeCor = StartCoroutine(UpdateCurrentTime());
}

engine::Routine TimerManager::UpdateCurrentTime() {
  const engine::Device* device = engine().device();
  engine::DateTime lastDeviceTime = device != nullptr ? device->UtcNow() : engine::DateTime();
  for (;;) {
    co_await engine::WaitForSecondsRealtime(kTickSeconds);
    _currentTime += engine::TimeSpan::FromSeconds(kTickSeconds);
    DataCtrl::LastConnexion = _currentTime;
    CheckIfDayElapsed(_currentTime - engine::TimeSpan::FromSeconds(kTickSeconds));
    if (device == nullptr) continue;
    const engine::DateTime deviceTime = device->UtcNow();
    const double drift = (deviceTime - lastDeviceTime).TotalSeconds() - kTickSeconds;
    lastDeviceTime = deviceTime;
    if (std::abs(drift) > kClockJumpSeconds && !IsRunning(getTimeCor)) {
      engine::Log::Info("==Device clock moved {:.0f} s against the tick, asking the server again", drift);
      StartFetchTimeCor();
    }
  }
}

engine::Routine TimerManager::RetryAfterGivingUp() {
  co_await engine::WaitForSecondsRealtime(kGiveUpRetrySeconds);
  // One more attempt, not another full round: a player without a network sees one line a minute.
  retryCor = {};
  servCallCounter = maxServerCall - 1;
  StartFetchTimeCor();
}

bool TimerManager::CheckIfDayElapsed(engine::DateTime previous) {
  if (_currentTime.Date() <= previous.Date()) return false;
  OnDayPassed.Raise();
  return true;
}

void TimerManager::CheckIfTimeSkipped() {
  const engine::TimeSpan span = _currentTime - DataCtrl::LastConnexion.Get();
  if (span >= engine::TimeSpan::FromMinutes(kSkipMinutes)) {
    timeSkipped = true;
    TimeSkipped = span;
    OnTimeSkipped.Raise(span);
  } else {
    timeSkipped = false;
    TimeSkipped = engine::TimeSpan();
  }
}

void TimerManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("hasInitialized", _hasInitialized);
  inspector.Field("fetchTime", _fetchTime.ToInvariantString());
  inspector.Field("currentTime", _currentTime.ToInvariantString());
  inspector.Field("servCallCounter", servCallCounter);
  inspector.Field("dayPassedOnStart", dayPassedOnStart);
  inspector.Field("timeSkipped", timeSkipped);
  inspector.Field("ticking", IsRunning(updateTimeCor));
}

}  // namespace game
