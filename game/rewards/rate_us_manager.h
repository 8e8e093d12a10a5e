#pragma once
// The rating prompt: a panel that invites the player to rate the game and opens its store page. The
// options panel's review button and the second challenge win open it. A second copy destroys itself.

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Node;
}

namespace game {

class RateUsManager : public engine::Behaviour {
 public:
  static inline RateUsManager* Instance = nullptr;
  RateUsManager() = default;
  ~RateUsManager() override;

  engine::Node* rateUsPanel = nullptr;  // scene reference

  void Awake() override;
  void Inspect(engine::Inspector& inspector) const override;

  void RateUsPanelOnOff();
  void RateUsBtn();
  // The game's store page, from the settings ("store_url"); empty when none is set, and then the
  // prompt has nowhere to send the player.
  std::string STORE_URL() const;
};

}  // namespace game
