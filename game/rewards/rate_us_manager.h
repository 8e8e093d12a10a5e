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
  // The invitation and its rate button, and the line shown in their place when the game has no store
  // page to open (scene references).
  engine::Node* rateUsText = nullptr;
  engine::Node* rateButton = nullptr;
  engine::Node* noStorePageText = nullptr;
  // The path and query key of a game's page in the app store.
  static constexpr const char* kStorePagePath = "/store/apps/details";
  static constexpr const char* kStorePageQueryKey = "id";

  void Awake() override;
  void Inspect(engine::Inspector& inspector) const override;

  void RateUsPanelOnOff();
  void RateUsBtn();
  // The game's store page: the store's address from the settings ("store_url", such as
  // "https://store.example"), the page path and the package id. Empty when no store is set; the prompt
  // then says it has nowhere to send the player.
  std::string STORE_URL() const;

 private:
  // The invitation, or the line that there is no store page, in the open prompt.
  void ShowNoStorePage(bool on);
};

}  // namespace game
