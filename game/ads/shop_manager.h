#pragma once
// The shop: a second door to the random boxes. It opens straight on its random-box view, whose own buy
// buttons (single draws for gems in place of the video draws) buy through the gacha manager; the other
// views and their tabs stay hidden. It also holds the names of the six training grounds that the
// player info panel shows.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class GachaButton;

class ShopManager : public engine::Behaviour {
 public:
  static constexpr std::string_view rusticTrainingGroundID = "rustic_training_ground";
  static constexpr std::string_view basicTrainingGroundID = "basic_training_ground";
  static constexpr std::string_view advancedTrainingGroundID = "advanced_training_ground";
  static constexpr std::string_view enchantedTrainingGroundID = "enchanted_training_ground";
  static constexpr std::string_view legendaryTrainingGroundID = "legendary_training_ground";
  static constexpr std::string_view sacredTrainingGroundID = "sacred_training_ground";
  static constexpr std::string_view randomBoxID = "random_box";
  static constexpr int kTrainingGrounds = 6;

  static inline ShopManager* Instance = nullptr;

  ShopManager();
  ~ShopManager() override;

  // Scene references; any may be missing.
  engine::Node* shopPanel = nullptr;
  engine::Text* titleText = nullptr;
  engine::Node* menuButton = nullptr;
  engine::Node *specialOffersTab = nullptr, *storeTab = nullptr, *randomBoxTab = nullptr;
  engine::Node *specialOffersTabBtn = nullptr, *storeTabBtn = nullptr, *randomBoxTabBtn = nullptr;
  std::string tabSelected = "shop/tab_selected", tabUnselected = "shop/tab_unselected";
  // The random-box view's own buy buttons (the gacha manager listens to them too).
  std::vector<GachaButton*> gachaButtons;

  std::array<std::string, kTrainingGrounds> trainingGroundName;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  void OpenShop();
  void UpdateUI();
  void SwitchToSpecialOffers();
  void SwitchToStore();
  void SwitchToRandomBox();
  void UpdateMenuButton();
  // The names in the current language; also done at start, so they exist before the shop first opens.
  void UpdateTrainingGroundNames();
  // The name of the training ground of roster entry `opponent`: ten entries a ground. The newer roster
  // has eight stages for six names, so its last stages stay on the last ground.
  const std::string& TrainingGroundName(int opponent) const;

 private:
  void SwitchTo(engine::Node* view, engine::Node* tabButton);
};

}  // namespace game
