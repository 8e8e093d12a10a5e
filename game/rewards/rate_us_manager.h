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
  // The store page: this host, the details path and the application's id.
  static constexpr const char* kStoreHost = "https://play.google.com";
  static constexpr const char* kStorePath = "/store/apps/details";

  RateUsManager() = default;
  ~RateUsManager() override;

  engine::Node* rateUsPanel = nullptr;  // scene reference

  void Awake() override;
  void Inspect(engine::Inspector& inspector) const override;

  void RateUsPanelOnOff();
  void RateUsBtn();
  // The store page of `appId`; characters that cannot stand in a query value are percent-encoded.
  static std::string StoreUrl(const std::string& appId);
  std::string STORE_URL() const;
};

}  // namespace game
