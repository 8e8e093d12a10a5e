#pragma once
// The life cycle every SDK module shares: registration with its parent, a remote on/off switch, its own
// initialization and, once every sub-module has completed, its completion report, with a time limit so
// a module that never answers cannot hold its parent forever. Concrete modules derive through
// HXModuleAbstract, which ties this to their scene object.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "halvex/core/hx_module_callbacks.h"
#include "halvex/core/hx_module_log.h"
#include "halvex/core/hx_module_settings.h"

namespace halvex {

enum class InitializationStatus { NOT_INITIALIZED = 0, IN_PROGRESS = 1, COMPLETED = 2 };

class HXModule {
 public:
  // The time limit looks at the module this often (game time).
  static constexpr double kTickSeconds = 0.2;
  static constexpr float kDefaultMaxInitTime = 5;

  virtual ~HXModule() = default;

  // --- What each module supplies.
  virtual std::shared_ptr<const HXModuleSettings> Settings() const = 0;
  // The parent module (created on demand), or null for the root.
  virtual HXModule* Parent() = 0;
  virtual std::string_view EventName() const = 0;
  virtual std::string_view RemoteConfigKey() const = 0;
  virtual HXModuleCallbacks& Callbacks() = 0;
  // The scene object that runs this module's routines.
  virtual engine::Behaviour& Host() = 0;
  // False when the remote switch reads false.
  virtual bool MustBeInitialized() const;

  // --- The framework's operations.
  const HXModuleInfo& ModuleInfo() const;
  // The own result and-ed with every direct sub-module's.
  bool IsInitialized() const;
  bool IsChildCompleted() const;
  InitializationStatus GetInitializationStatus() const { return status_; }
  InitializationStatus SelfInitializationStatus() const { return selfStatus_; }
  const std::vector<HXModule*>& SubModules() const { return children_; }
  // Every module below this one, depth-first, each once.
  std::vector<HXModule*> Descendants() const;
  int TotalSubModules() const;
  int TotalSubModulesCompleted() const;
  float TotalInitTime() const { return totalInitTime_; }

  // When the scene object wakes: registration with the parent, subscriptions, the remote switch.
  void CreationStep();
  // When the scene object starts.
  void StartStep();
  void Initialize();
  // Called by the module when its own work is done.
  void InitializationComplete(bool success);
  void CheckModuleInitialization();
  void AddChild(HXModule& child);
  void InitWithoutTimer() { useCheckInit_ = false; }
  void SetMaxInitTime(float seconds) { maxInitTime_ = seconds; }
  void SetManualInit() { initLock_ = true; }
  void UnlockManualInit() { initLock_ = false; }
  // Stops a running time limit (a source that answers late and is waited for without one).
  void StopTimeLimit();

  void Log(std::string_view message) const { ModuleLog().Log(message); }
  void LogError(std::string_view message) const { ModuleLog().LogError(message); }
  void LogWarning(std::string_view message) const { ModuleLog().LogWarning(message); }
  void LogCritical(std::string_view message) const { ModuleLog().LogCritical(message); }

 protected:
  // Default: start when the parent raises its Initialization.
  virtual void InitializeCallbacks();
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void InitializeModule() = 0;
  virtual void ClearInitialization() {}

  // When the scene object is destroyed: cleared as a disabled module is, and unhooked from the tree.
  void Teardown();
  const HXModuleLog& ModuleLog() const;

 private:
  engine::Routine TimeLimit();
  void Clear(bool dropSubscribers = true);

  std::vector<HXModule*> children_;
  HXModule* parent_ = nullptr;
  bool isSelfInitialized_ = false;
  double timer_ = 0;
  float totalInitTime_ = 0;
  engine::RoutineHandle timeLimit_{};
  bool timeLimitRunning_ = false;
  bool useCheckInit_ = true;
  float maxInitTime_ = kDefaultMaxInitTime;
  bool initLock_ = false;
  bool created_ = false;
  bool started_ = false;
  // Switched off remotely: it counts as initialized for its parent, with or without sub-modules.
  bool disabled_ = false;
  bool initAlreadySucceeded_ = false;
  bool initAlreadyFailed_ = false;
  InitializationStatus status_ = InitializationStatus::NOT_INITIALIZED;
  InitializationStatus selfStatus_ = InitializationStatus::NOT_INITIALIZED;
  mutable std::optional<HXModuleLog> log_;
};

}  // namespace halvex
