/*
 * Groups the events by which sign-in and sign-out are requested and reported.
 */
#pragma once
// The sign-in events of the SDK's authentication module.

#include <string>

#include "engine/event/event.h"
#include "halvex/core/hx_module_callbacks.h"

namespace halvex {

class HXAuthenticationCallbacks : public HXModuleCallbacks {
 public:
  engine::Event<> SignInRequested;
  engine::Event<const std::string&> SignInSucceded;
  engine::Event<const std::string&> SignInFailed;
  engine::Event<> SignOutRequested;

  void Clear() override {
    // The base class clears its own part; an event added to this class needs its own line below,
    // or Clear would pass it by.
    HXModuleCallbacks::Clear();
    SignInRequested.Clear();
    SignInSucceded.Clear();
    SignInFailed.Clear();
    SignOutRequested.Clear();
  }
};

}  // namespace halvex
