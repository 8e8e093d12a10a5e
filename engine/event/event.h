#pragma once
// A multicast event owned by whoever raises it. Subscribing hands back a Subscription that unsubscribes
// when it goes away, so a manager that keeps its tokens as members can never leave a dead handler behind.
// Raising is synchronous. Handlers may subscribe or unsubscribe (themselves or others) during a raise:
// a handler added during a raise is first called by the next raise, one removed is skipped at once.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<void> state, void (*drop)(void*, uint64_t), uint64_t id)
      : state_(std::move(state)), drop_(drop), id_(id) {}
  Subscription(Subscription&& o) noexcept { *this = std::move(o); }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      state_ = std::move(o.state_);
      drop_ = std::exchange(o.drop_, nullptr);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Unsubscribes now. Safe when the event is already gone.
  void Reset() {
    if (drop_) {
      if (auto state = state_.lock()) drop_(state.get(), id_);
    }
    drop_ = nullptr;
    state_.reset();
  }
  bool Active() const { return drop_ && !state_.expired(); }

 private:
  std::weak_ptr<void> state_;
  void (*drop_)(void*, uint64_t) = nullptr;
  uint64_t id_ = 0;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const uint64_t id = ++state_->nextId;
    state_->slots.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return Subscription(state_, &State::Drop, id);
  }

  // A handler that throws does not stop the others: every subscriber hears the event, then the first
  // exception goes on to the raiser, and the event is left as usable as before.
  void Raise(Args... args) {
    // Keep the state alive even if a handler destroys the event's owner mid-raise.
    std::shared_ptr<State> state = state_;
    RaiseScope scope(*state);
    std::exception_ptr failure;
    // Slots added during this raise sit beyond `count` and wait for the next one.
    const size_t count = state->slots.size();
    for (size_t i = 0; i < count; ++i) {
      // Hold a reference, so a handler that unsubscribes itself (or subscribes others, which may move
      // the slots) does not pull the function it is running in from under it.
      std::shared_ptr<Handler> handler = state->slots[i].handler;
      if (!handler) continue;
      try {
        (*handler)(args...);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
  }

  size_t SubscriberCount() const {
    size_t n = 0;
    for (const auto& slot : state_->slots) n += slot.handler ? 1 : 0;
    return n;
  }

  // Drops every subscriber; tests and scene resets use it for class-wide events.
  void Clear() {
    for (auto& slot : state_->slots) slot.handler = nullptr;
    if (state_->raising == 0) state_->Compact();
  }

 private:
  struct Slot {
    uint64_t id;
    std::shared_ptr<Handler> handler;
  };
  struct State {
    std::vector<Slot> slots;
    uint64_t nextId = 0;
    int raising = 0;

    void Compact() {
      std::erase_if(slots, [](const Slot& s) { return !s.handler; });
    }
    static void Drop(void* self, uint64_t id) {
      auto* state = static_cast<State*>(self);
      for (auto& slot : state->slots) {
        if (slot.id == id) {
          slot.handler = nullptr;
          break;
        }
      }
      if (state->raising == 0) state->Compact();
    }
  };
  // Counts a raise for as long as it runs, however it ends, and compacts after the outermost one.
  class RaiseScope {
   public:
    explicit RaiseScope(State& state) : state_(state) { ++state_.raising; }
    ~RaiseScope() {
      if (--state_.raising == 0) state_.Compact();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

   private:
    State& state_;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
