#pragma once
// Timed behaviour as C++20 coroutines. A behaviour starts a routine with StartCoroutine; the routine runs
// at once up to its first wait, then the scheduler resumes it in frame step 5 once its wait is over:
//
//   engine::Routine Tick() {
//     for (;;) { co_await engine::WaitForSecondsRealtime(1); Advance(); }
//   }
//
// Awaitables: WaitForSeconds (game time), WaitForSecondsRealtime, NextFrame, WaitUntil, another Routine
// (runs it to its end) and RoutineSignal::Wait (a completion from outside, such as a web response).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineTask;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    Handle parent;  // the routine awaiting this one, when nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from a pool of finished ones: a steady fight starts routines without allocating.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Identifies a started routine, for StopCoroutine. A default one names nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on; resumes in the first frame where it holds.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// A one-shot completion fired from outside a routine (a web answer, a video closed). A routine waiting
// on it resumes in the routine step of the frame in which it fired, or the next one.
class RoutineSignal {
 public:
  RoutineSignal() : fired_(std::make_shared<bool>(false)) {}
  void Fire() { *fired_ = true; }
  bool Fired() const { return *fired_; }

  struct Awaiter {
    std::shared_ptr<bool> fired;
    bool await_ready() const noexcept { return *fired; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter Wait() const { return Awaiter{fired_}; }

 private:
  std::shared_ptr<bool> fired_;
};

}  // namespace engine
