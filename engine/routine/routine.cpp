#include "engine/routine/routine.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/routine/routine_frame_pool.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  RoutineTask* task = p.task;
  // A nested routine hands control straight back to the one awaiting it, in the same frame; the top
  // routine (or one that failed) ends the task and returns to the scheduler.
  if (p.parent && task && !task->finished) {
    task->current = p.parent;
    return p.parent;
  }
  if (task) task->finished = true;
  return std::noop_coroutine();
}

void* Routine::promise_type::operator new(std::size_t size) {
  return RoutineFramePool::Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  RoutineFramePool::Free(frame, size);
}

void Routine::promise_type::unhandled_exception() {
  // A failing routine must not take the frame down with it: log it and end the whole task.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("[ROUTINE] A routine stopped on an exception: {}", e.what());
  } catch (...) {
    Log::Error("[ROUTINE] A routine stopped on an unknown exception");
  }
  if (task) task->finished = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  RoutineTask* task = awaiting.promise().task;
  handle_.promise().task = task;
  handle_.promise().parent = awaiting;
  if (task) task->current = handle_;
  return handle_;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineScheduler* s = h.promise().task->scheduler;
  s->Park(h, WaitKind::GameTime, s->GameTime() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  RoutineScheduler* s = h.promise().task->scheduler;
  s->Park(h, WaitKind::RealTime, s->RealTime() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().task->scheduler->Park(h, WaitKind::NextFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* task = h.promise().task;
  task->predicate = std::move(predicate);
  task->scheduler->Park(h, WaitKind::Until);
}

void RoutineSignal::Awaiter::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* task = h.promise().task;
  task->signal = std::move(fired);
  task->scheduler->Park(h, WaitKind::Signal);
}

}  // namespace engine
