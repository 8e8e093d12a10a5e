#pragma once
// Owns every started routine and every pending delayed call, and resumes them in the routine step of
// the frame. Routines and calls started during the step wait for the next frame; stopped ones are
// skipped at once and their frames destroyed as soon as nothing runs inside them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class Behaviour;

enum class WaitKind { Running, GameTime, RealTime, NextFrame, Until, Signal };

struct RoutineTask {
  uint64_t id = 0;
  const void* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle top;      // owned: destroying it destroys every nested frame
  Routine::Handle current;  // the innermost frame, the one to resume
  WaitKind wait = WaitKind::Running;
  double until = 0;
  uint64_t readyFrame = 0;  // never resumed in the frame it suspended in
  std::function<bool()> predicate;
  std::shared_ptr<bool> signal;
  bool running = false;
  bool finished = false;  // ran to its end, failed or was stopped
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // The clock as the routine step sees it. Set by the frame loop before anything runs in a frame.
  void SetTime(uint64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
  }
  uint64_t Frame() const { return frame_; }
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }

  // Runs the routine at once up to its first wait. A routine that ends without waiting gives a handle
  // that is no longer running.
  RoutineHandle Start(const void* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const void* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const;

  // Delayed calls by name. Game time, like the waits; `repeat` > 0 calls again every `repeat` seconds.
  void Invoke(const void* owner, std::string_view name, double delay, std::function<void()> fn,
              double repeat = 0);
  void CancelInvoke(const void* owner, std::string_view name);
  void CancelInvoke(const void* owner);
  bool IsInvoking(const void* owner, std::string_view name) const;

  // The routine step: resumes every routine whose wait is over, then runs the delayed calls that are
  // due, earliest first.
  void Tick();

  static constexpr double kTimeTolerance = 1e-9;

 private:
  friend struct Routine::promise_type;
  friend struct WaitForSeconds;
  friend struct WaitForSecondsRealtime;
  friend struct NextFrame;
  friend struct WaitUntil;
  friend struct RoutineSignal::Awaiter;

  struct DelayedCall {
    uint64_t seq;
    const void* owner;
    std::string name;
    double due;
    double repeat;
    uint64_t readyFrame;
    std::function<void()> fn;
    bool cancelled = false;
  };

  void Park(Routine::Handle h, WaitKind kind, double until = 0);
  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  RoutineTask* Find(RoutineHandle handle) const;
  void Compact();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  // Finished tasks kept for the next routines, made ahead at start to the working size of a fight.
  std::vector<std::unique_ptr<RoutineTask>> spareTasks_;
  std::vector<DelayedCall> calls_;
  static constexpr size_t kMaxSpareNames = 64;
  std::vector<std::string> spareNames_;
  std::vector<size_t> dueScratch_;
  uint64_t nextId_ = 0;
  uint64_t nextCallSeq_ = 0;
  uint64_t frame_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  int busy_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
