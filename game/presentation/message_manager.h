#pragma once
// The numbered message toasts' entry point: every refusal and notice of the game asks for its message by
// number here. The toasts themselves (texts, colours, sounds, animation) build on this; until then a
// request is recorded for inspection and shows nothing.

#include "engine/scene/behaviour.h"

namespace game {

class MessageManager : public engine::Behaviour {
 public:
  static inline MessageManager* instance = nullptr;

  MessageManager();
  ~MessageManager() override;

  void MessageOn(int kind);
  // The same on the scene's instance, for callers that run whether or not the toasts are in the scene.
  static void Show(int kind) {
    if (instance != nullptr) instance->MessageOn(kind);
  }

  // The last message asked for in this scene (0: none yet) and how many were.
  int lastMessage() const { return lastMessage_; }
  int requestCount() const { return requestCount_; }
  void Inspect(engine::Inspector& inspector) const override;

 private:
  int lastMessage_ = 0;
  int requestCount_ = 0;
};

}  // namespace game
