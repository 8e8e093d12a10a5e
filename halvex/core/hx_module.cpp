/*
 * Carries each module through waking, starting, initializing and teardown, and passes completion
 * up the tree. Waking links a module to its parent, whose Initialization event starts it by
 * default. InitializationComplete records the module's own result, and CheckModuleInitialization
 * reports it once the children have completed too, then asks the parent to check itself. Two
 * states must be kept apart: COMPLETED means finished, failure included, while IsInitialized means
 * that the module and its whole subtree succeeded.
 */
#include "halvex/core/hx_module.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/loop/engine.h"
#include "halvex/core/hx_framework_links.h"
#include "halvex/core/hx_guard.h"
#include "halvex/core/hx_remote_values.h"

namespace halvex {
namespace {

// A static object, so ModuleInfo can return a reference even when the module has no settings.
const HXModuleInfo& EmptyInfo() {
  static const HXModuleInfo info;
  return info;
}

std::string_view TrueFalse(bool value) {
  return value ? "True" : "False";
}

double GameTime(const engine::Behaviour& host) {
  return host.engine().clock().time;
}

}  // namespace

const HXModuleLog& HXModule::ModuleLog() const {
  if (!log_) log_.emplace(std::string(EventName()), Settings());
  return *log_;
}

// A module counts as switched on unless its remote value is 0: a missing key, or no remote values
// at all, leaves it on.
bool HXModule::MustBeInitialized() const {
  const HXRemoteValues* values = HXFrameworkLinks::RemoteValues(/*create=*/false);
  if (values == nullptr) return true;
  return values->NumberOr(RemoteConfigKey(), 1) != 0;
}

const HXModuleInfo& HXModule::ModuleInfo() const {
  const auto settings = Settings();
  return settings ? settings->moduleInfo : EmptyInfo();
}

// Without children the module's own result decides, since all_of is true for an empty list.
bool HXModule::IsInitialized() const {
  return isSelfInitialized_ && std::all_of(children_.begin(), children_.end(),
                                           [](const HXModule* c) { return c->IsInitialized(); });
}

// Asks whether the children have finished, not whether they succeeded, so a failed child does not
// hold its parent back forever.
bool HXModule::IsChildCompleted() const {
  return std::all_of(children_.begin(), children_.end(), [](const HXModule* c) {
    return c->GetInitializationStatus() == InitializationStatus::COMPLETED;
  });
}

std::vector<HXModule*> HXModule::Descendants() const {
  std::vector<HXModule*> found;
  // Depth-first, in registration order.
  std::vector<HXModule*> pending(children_.rbegin(), children_.rend());
  while (!pending.empty()) {
    HXModule* module = pending.back();
    pending.pop_back();
    // Skips a module that was already found, which also ends the walk if the links form a loop.
    // With children A and B, and A1 under A, the result is A, A1, B; read backwards, as the
    // consent flow does, it gives children before their parents.
    if (std::find(found.begin(), found.end(), module) != found.end()) continue;
    found.push_back(module);
    for (auto it = module->children_.rbegin(); it != module->children_.rend(); ++it) pending.push_back(*it);
  }
  return found;
}

int HXModule::TotalSubModules() const {
  return static_cast<int>(Descendants().size());
}

int HXModule::TotalSubModulesCompleted() const {
  const auto all = Descendants();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](const HXModule* m) {
    return m->GetInitializationStatus() == InitializationStatus::COMPLETED;
  }));
}

void HXModule::AddChild(HXModule& child) {
  if (&child == this || std::find(children_.begin(), children_.end(), &child) != children_.end()) return;
  children_.push_back(&child);
}

void HXModule::InitializeCallbacks() {
  if (HXModule* parent = parent_) {
    Host().Listen(parent->Callbacks().Initialization.Subscribe([this] { Initialize(); }));
  }
}

void HXModule::CreationStep() {
  // Once: the manual initializer may have run it before the engine wakes the object.
  if (initLock_ || created_) return;
  created_ = true;
  // Without settings the module stays out of the tree, so no parent waits for it. As created_ is
  // already set, a later call does not try again.
  if (!Settings()) {
    LogError(fmt::format("{}Settings is null !", EventName()));
    return;
  }
  HXGuard(HXGuardLog(*this), {"An exception was raised during Awake :", {}, "\n"}, [this] {
    if (HXModule* parent = Parent()) {
      // Set before InitializeCallbacks, whose default version subscribes to the parent through
      // this pointer.
      parent_ = parent;
      parent->AddChild(*this);
    }
    InitializeCallbacks();
    if (HXRemoteValues* values = HXFrameworkLinks::RemoteValues(/*create=*/true)) {
      values->AddDefaultIfAbsent(RemoteConfigKey(), 1);
    }
    OnAwake();
    Log(fmt::format("Version : {}", ModuleInfo().Version));
  });
}

void HXModule::StartStep() {
  if (initLock_ || started_) return;
  started_ = true;
  HXGuard(HXGuardLog(*this), {"An exception was raised during Start :", {}, "\n"}, [this] { OnStart(); });
}

void HXModule::Initialize() {
  if (initLock_) return;
  // Only a success blocks another run. After a failure IsInitialized is false, so Initialize may
  // be called again.
  if (IsInitialized()) {
    LogWarning("Module already initialized !");
    return;
  }
  Log(fmt::format("[{}] Initialization started...", ModuleInfo().Version));
  timer_ = GameTime(Host());
  if (!MustBeInitialized()) {
    LogWarning("Module disabled ! (Remote =False)");
    // Completion is reported before the subscribers go: those who wait on this module (the consent
    // flow waits on the remote configuration) must still hear that it is done, or they never start.
    Clear(/*dropSubscribers=*/false);
    InitializationComplete(true);
    Callbacks().Clear();
    return;
  }
  const bool flowed =
      HXGuard(HXGuardLog(*this), {"An exception was raised during init flow :", {}, "\n"}, [this] {
        // The state and the time limit are set up before InitializeModule because that call may
        // complete the module at once, and completion has to find the running time limit to stop
        // it.
        status_ = InitializationStatus::IN_PROGRESS;
        selfStatus_ = InitializationStatus::IN_PROGRESS;
        if (useCheckInit_ && !timeLimitRunning_ && Host().isActiveAndEnabled()) {
          timeLimitRunning_ = true;
          timeLimit_ = Host().StartCoroutine(TimeLimit());
        }
        InitializeModule();
        // Raised after the module's own step, so children that listen to it start once their
        // parent's InitializeModule has returned.
        Callbacks().Initialization.Raise();
      });
  // An exception ends the module's own part as failed, so the parent is not left waiting for it.
  if (!flowed) InitializationComplete(false);
}

// Whole ticks are counted, so five seconds are 25 ticks whatever the float sum of 0.2 would say.
engine::Routine HXModule::TimeLimit() {
  const auto limitTicks = static_cast<long long>(std::llround(maxInitTime_ / kTickSeconds));
  for (long long ticks = 0;;) {
    co_await engine::WaitForSeconds(kTickSeconds);
    ++ticks;
    // The limit itself is still allowed: with 25 ticks, the wait gives up on the 26th, after about
    // 5.2 seconds.
    if (IsInitialized() || ticks > limitTicks) break;
  }
  // Cleared first, because completing the module leads to StopTimeLimit, which would otherwise
  // stop the very coroutine that is running here.
  timeLimitRunning_ = false;
  InitializationComplete(IsInitialized());
}

void HXModule::StopTimeLimit() {
  if (!timeLimitRunning_) return;
  timeLimitRunning_ = false;
  Host().StopCoroutine(timeLimit_);
}

void HXModule::InitializationComplete(bool success) {
  if (IsInitialized()) {
    LogWarning("End of initialization has already been triggered !");
    return;
  }
  // A success that arrives after a failure is still accepted, since only a full success is turned
  // away above.
  isSelfInitialized_ = success;
  selfStatus_ = InitializationStatus::COMPLETED;
  CheckModuleInitialization();
}

// Called when the module's own part ends and again whenever a child completes. Whichever comes
// last passes the first test and triggers the report.
void HXModule::CheckModuleInitialization() {
  if (!IsChildCompleted() || selfStatus_ != InitializationStatus::COMPLETED) return;
  const bool success = IsInitialized();
  // Each outcome is reported at most once, and a failure is dropped after a success. A failure
  // followed by a success therefore raises OnInitialized twice, first with false and then with
  // true.
  if (success ? initAlreadySucceeded_ : (initAlreadyFailed_ || initAlreadySucceeded_)) return;
  (success ? initAlreadySucceeded_ : initAlreadyFailed_) = true;
  totalInitTime_ = static_cast<float>(GameTime(Host()) - timer_);
  StopTimeLimit();
  if (success) {
    Log(fmt::format("...initialization succeeded after {} secs !", totalInitTime_));
  } else {
    LogError(fmt::format("...initialization failed after {} secs !", totalInitTime_));
    for (const HXModule* child : children_) {
      LogError(fmt::format("{} is init : {}", child->EventName(), TrueFalse(child->IsInitialized())));
    }
    LogError(fmt::format("Is self init : {}", TrueFalse(isSelfInitialized_)));
  }
  // Must be set before the parent is asked below, as the parent counts its children by this
  // status.
  status_ = InitializationStatus::COMPLETED;
  Callbacks().OnInitialized.Raise(success);
  if (parent_ != nullptr) parent_->CheckModuleInitialization();
}

// The module's own clearing step is guarded, so an exception in it does not keep the subscribers
// and the success flag from being reset.
void HXModule::Clear(bool dropSubscribers) {
  HXGuard(HXGuardLog(*this), {"An exception was raised while clearing :", {}, "\n"},
          [this] { ClearInitialization(); });
  if (dropSubscribers) Callbacks().Clear();
  isSelfInitialized_ = false;
}

void HXModule::Teardown() {
  StopTimeLimit();
  Clear();
  // Parent and children hold plain pointers to each other, so both directions are cut here and
  // neither side keeps the address of a module that is gone.
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  for (HXModule* child : children_) child->parent_ = nullptr;
  children_.clear();
  parent_ = nullptr;
}

}  // namespace halvex
