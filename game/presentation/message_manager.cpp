#include "game/presentation/message_manager.h"

namespace game {

MessageManager::MessageManager() {
  instance = this;
}

MessageManager::~MessageManager() {
  if (instance == this) instance = nullptr;
}

void MessageManager::MessageOn(int kind) {
  lastMessage_ = kind;
  ++requestCount_;
}

void MessageManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("lastMessage", lastMessage_);
  inspector.Field("requestCount", requestCount_);
}

}  // namespace game
