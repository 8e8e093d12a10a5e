#pragma once
// The numbered message toasts: one short text at a time, with its colour and sound, shown by number by
// every refusal and notice of the game. A new message overwrites the text and restarts the toast.

#include <string_view>

#include "engine/scene/behaviour.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class MessageManager : public engine::Behaviour {
 public:
  static inline MessageManager* instance = nullptr;
  static constexpr double kShowSeconds = 1.6;  // how long a toast stays up

  MessageManager();
  ~MessageManager() override;

  // Scene references: the toast and its text.
  engine::Node* Message = nullptr;
  engine::Text* MessageText = nullptr;

  void Start() override;
  void MessageOn(int messageKind);
  // The same on the scene's instance, for callers that run whether or not the toasts are in the scene.
  static void Show(int kind) {
    if (instance != nullptr) instance->MessageOn(kind);
  }
  // A toast with a text of its own (a file's path, which no table holds), white and without a sound.
  static void ShowText(std::string_view text);
  // Message 19 for the attendance day just claimed: the stored day has already moved on (to 0 after
  // the seventh), so the claim says which day it paid.
  static void ShowDayReward(int claimedDay) {
    if (instance == nullptr) return;
    instance->rewardDay_ = claimedDay;
    instance->MessageOn(19);
  }

  // Message 4 for a gift of `amount` gems: the toast names how many.
  static void ShowGemsObtained(int amount) {
    if (instance == nullptr) return;
    instance->gemAmount_ = amount;
    instance->MessageOn(4);
  }

  // The last message asked for in this scene (0: none yet) and how many were.
  int lastMessage() const { return lastMessage_; }
  int requestCount() const { return requestCount_; }
  void Inspect(engine::Inspector& inspector) const override;

 private:
  int rewardDay_ = 0;  // the day message 19 names; 0: the stored attendance day
  int gemAmount_ = 0;  // the gems message 4 names
  int lastMessage_ = 0;
  int requestCount_ = 0;
};

}  // namespace game
