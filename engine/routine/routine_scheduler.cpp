#include "engine/routine/routine_scheduler.h"

#include <algorithm>

namespace engine {

namespace {

// A game scene runs a few dozen routines and delayed calls at once; lists of this size never grow in a
// fight.
constexpr size_t kWorkingSize = 64;
constexpr size_t kNameCapacity = 48;

}  // namespace

RoutineScheduler::RoutineScheduler() {
  tasks_.reserve(kWorkingSize);
  spareTasks_.reserve(kWorkingSize);
  for (size_t i = 0; i < kWorkingSize; ++i) spareTasks_.push_back(std::make_unique<RoutineTask>());
  calls_.reserve(kWorkingSize);
  // Names of delayed calls ("StaminaColorReset", "Hide") are kept in buffers long enough for any of
  // them, passed from call to call.
  spareNames_.resize(kMaxSpareNames);
  for (std::string& name : spareNames_) name.reserve(kNameCapacity);
  dueScratch_.reserve(kWorkingSize);
}

RoutineScheduler::~RoutineScheduler() {
  ++busy_;
  for (auto& task : tasks_) Finish(*task);
  tasks_.clear();
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
  if (!routine.Valid()) return {};
  std::unique_ptr<RoutineTask> task;
  if (spareTasks_.empty()) {
    task = std::make_unique<RoutineTask>();
  } else {
    task = std::move(spareTasks_.back());
    spareTasks_.pop_back();
    *task = RoutineTask{};
  }
  RoutineTask& t = *task;
  t.id = ++nextId_;
  t.owner = owner;
  t.scheduler = this;
  t.top = t.current = routine.Release();
  t.top.promise().task = &t;
  tasks_.push_back(std::move(task));
  const RoutineHandle handle{t.id};
  Resume(t);
  Compact();
  return handle;
}

void RoutineScheduler::Park(Routine::Handle h, WaitKind kind, double until) {
  RoutineTask& task = *h.promise().task;
  task.current = h;
  task.wait = kind;
  task.until = until;
  task.readyFrame = frame_ + 1;
}

void RoutineScheduler::Resume(RoutineTask& task) {
  ++busy_;
  task.running = true;
  task.wait = WaitKind::Running;
  task.current.resume();
  task.running = false;
  if (task.finished) Finish(task);
  --busy_;
}

void RoutineScheduler::Finish(RoutineTask& task) {
  task.finished = true;
  dirty_ = true;
  if (task.running) return;  // destroyed by Resume once the routine is back at a suspension point
  task.current = {};
  task.predicate = nullptr;
  task.signal.reset();
  // Take the handle first: destructors of the routine's locals may call back into the scheduler.
  if (Routine::Handle top = std::exchange(task.top, {})) top.destroy();
}

RoutineTask* RoutineScheduler::Find(RoutineHandle handle) const {
  if (!handle) return nullptr;
  for (const auto& task : tasks_) {
    if (task->id == handle.id) return task->finished ? nullptr : task.get();
  }
  return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineTask* task = Find(handle)) {
    Finish(*task);
    Compact();
  }
}

void RoutineScheduler::StopAll(const void* owner) {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.owner == owner && !task.finished) Finish(task);
  }
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return Find(handle) != nullptr;
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void RoutineScheduler::Compact() {
  if (busy_ > 0 || !dirty_) return;
  dirty_ = false;
  // Finished tasks go back to the spares (up to the working size), the live ones keep their order.
  size_t live = 0;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i]->finished && !tasks_[i]->top) {
      if (spareTasks_.size() < kWorkingSize) spareTasks_.push_back(std::move(tasks_[i]));
      continue;
    }
    if (i != live) tasks_[live] = std::move(tasks_[i]);
    ++live;
  }
  tasks_.resize(live);
  // Live calls keep their order; the names of the dead ones are kept for later calls, so that calls made
  // again and again (a toast's hide, a flash's reset) never allocate once warm.
  size_t kept = 0;
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].cancelled) continue;
    if (i != kept) std::swap(calls_[kept], calls_[i]);
    ++kept;
  }
  for (size_t i = kept; i < calls_.size(); ++i) {
    calls_[i].fn = nullptr;
    if (spareNames_.size() < kMaxSpareNames) spareNames_.push_back(std::move(calls_[i].name));
  }
  calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());
}

void RoutineScheduler::Invoke(const void* owner, std::string_view name, double delay,
                              std::function<void()> fn, double repeat) {
  std::string stored;
  if (!spareNames_.empty()) {
    stored = std::move(spareNames_.back());
    spareNames_.pop_back();
  }
  stored.assign(name);
  calls_.push_back(
      {++nextCallSeq_, owner, std::move(stored), gameTime_ + delay, repeat, frame_ + 1, std::move(fn)});
}

void RoutineScheduler::CancelInvoke(const void* owner, std::string_view name) {
  for (DelayedCall& call : calls_) {
    if (call.owner == owner && call.name == name) call.cancelled = true;
  }
  dirty_ = true;
  Compact();
}

void RoutineScheduler::CancelInvoke(const void* owner) {
  for (DelayedCall& call : calls_) {
    if (call.owner == owner) call.cancelled = true;
  }
  dirty_ = true;
  Compact();
}

bool RoutineScheduler::IsInvoking(const void* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return !c.cancelled && c.owner == owner && c.name == name;
  });
}

void RoutineScheduler::Tick() {
  ++busy_;
  // Routines started during this step sit beyond `count` and first run next frame.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.finished || task.running || task.readyFrame > frame_) continue;
    bool ready = false;
    switch (task.wait) {
      case WaitKind::GameTime:
        ready = gameTime_ + kTimeTolerance >= task.until;
        break;
      case WaitKind::RealTime:
        ready = realTime_ + kTimeTolerance >= task.until;
        break;
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::Until:
        ready = !task.predicate || task.predicate();
        break;
      case WaitKind::Signal:
        ready = !task.signal || *task.signal;
        break;
      case WaitKind::Running:
        break;
    }
    if (ready && !task.finished) Resume(task);
  }

  // Delayed calls that are due, earliest first; ties in the order they were made.
  dueScratch_.clear();
  for (size_t i = 0; i < calls_.size(); ++i) {
    const DelayedCall& c = calls_[i];
    if (!c.cancelled && c.readyFrame <= frame_ && gameTime_ + kTimeTolerance >= c.due)
      dueScratch_.push_back(i);
  }
  std::sort(dueScratch_.begin(), dueScratch_.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
  });
  for (size_t index : dueScratch_) {
    DelayedCall& call = calls_[index];
    if (call.cancelled) continue;  // an earlier call cancelled it
    std::function<void()> fn;
    if (call.repeat > 0) {
      fn = call.fn;
      call.due += call.repeat;
      call.readyFrame = frame_ + 1;
    } else {
      fn = std::move(call.fn);
      call.cancelled = true;
      dirty_ = true;
    }
    fn();  // may add calls: `call` is not touched after this
  }
  --busy_;
  Compact();
}

}  // namespace engine
