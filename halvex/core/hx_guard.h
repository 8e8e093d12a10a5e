#pragma once
// The SDK's one catch-and-log guard. Whatever a module, an adapter or a receiver of a facade call throws
// stays inside the SDK: the guard catches everything, standard exception or not, and writes it as one
// critical line (critical lines are written whatever the log switches say), so the game carries on and
// the fault still shows in the log. Every facade call, every module step and every event an SDK piece
// raises for others goes through it.

#include <string_view>
#include <utility>

namespace halvex {

class HXModule;

// Where a guard writes: the engine's log under a bracketed tag ("[HX MMP] "), or a module's own log,
// which puts the module's "[HX name] " before each line itself.
class HXGuardLog {
 public:
  explicit constexpr HXGuardLog(std::string_view tag) : tag_(tag) {}
  explicit constexpr HXGuardLog(const HXModule& module) : module_(&module) {}
  void Critical(std::string_view message) const;

 private:
  std::string_view tag_;
  const HXModule* module_ = nullptr;
};

// The line a guard writes: `lead`, then `name` and " :" when a name is given, then the exception's
// message, then `tail` ("An exception was raised during " "IsInitialized" " :" "boom"). Pieces of text
// rather than one formatted text, so a call that does not throw formats nothing.
struct HXGuardText {
  std::string_view lead;
  std::string_view name = {};
  std::string_view tail = {};
};

// Writes the exception being handled. Only inside a catch block.
void HXLogCaughtException(const HXGuardLog& log, const HXGuardText& text);

// Runs `call`; true when it finished, false when it threw (and the exception was logged).
template <typename Call>
bool HXGuard(const HXGuardLog& log, const HXGuardText& text, Call&& call) {
  try {
    std::forward<Call>(call)();
    return true;
  } catch (...) {
    HXLogCaughtException(log, text);
    return false;
  }
}

// Runs `call` for its result; `fallback` when it threw.
template <typename Result, typename Call>
Result HXGuarded(const HXGuardLog& log, const HXGuardText& text, Result fallback, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (...) {
    HXLogCaughtException(log, text);
    return fallback;
  }
}

}  // namespace halvex
