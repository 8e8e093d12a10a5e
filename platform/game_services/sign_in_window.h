#pragma once
// The small window the game-services stand-in shows over the game when a player has to sign in: a
// question and two buttons, sign in and cancel. It lives on the persistent root, so a scene change
// underneath does not take it away, and removes itself once answered.

#include <functional>
#include <memory>
#include <vector>

#include "engine/event/event.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace platform {

class SignInWindow {
 public:
  static constexpr const char* kNodeName = "GameServicesSignIn";

  // `onAnswer(true)` when the player chose to sign in, false when they cancelled. Called once.
  SignInWindow(engine::Engine& engine, std::function<void(bool)> onAnswer);
  ~SignInWindow();
  SignInWindow(const SignInWindow&) = delete;
  SignInWindow& operator=(const SignInWindow&) = delete;

  bool open() const { return *node_ != nullptr; }

 private:
  void Answer(bool signIn);
  void Close();

  // Shared with a component on the node, which clears it when the engine frees the node first.
  std::shared_ptr<engine::Node*> node_ = std::make_shared<engine::Node*>(nullptr);
  std::function<void(bool)> onAnswer_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace platform
