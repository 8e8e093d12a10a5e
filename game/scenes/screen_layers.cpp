#include "game/scenes/screen_layers.h"

#include <string_view>
#include <utility>

#include "engine/scene/node.h"
#include "engine/ui/screen_layer.h"

namespace game {
namespace {

using engine::Layer;

constexpr std::pair<std::string_view, Layer> kLayers[] = {
    // Pick-ups fly from the arena to the counters: they belong to the fight, under every window.
    {"GoldExpRewards", Layer::Arena},
    {"GemRewards", Layer::Arena},
    // The full-screen panels of the bottom menu and the options, with their close button.
    {"myInfoPanel", Layer::Panel},
    {"upgradePanel", Layer::Panel},
    {"itemPanel", Layer::Panel},
    {"ItemPanel0", Layer::Panel},
    {"ItemPanel1", Layer::Panel},
    {"opponentPanel", Layer::Panel},
    {"gachaPanel", Layer::Panel},
    {"shopPanel", Layer::Panel},
    {"achievementPanel", Layer::Panel},
    {"boosterPanel", Layer::Panel},
    {"ChallengePanel", Layer::Panel},
    {"Xbtn", Layer::Panel},
    {"optionPanel", Layer::Panel},
    // Questions and pop-ups that answer one thing, over any panel.
    {"exitPanel", Layer::Dialog},
    {"importPanel", Layer::Dialog},
    {"ExitGamePanel", Layer::Dialog},
    {"DailyRewardPanel", Layer::Dialog},
    {"rateUsPanel", Layer::Dialog},
    {"gachaResultPanel", Layer::Dialog},
    {"ChallengeResultPanel", Layer::Dialog},
    {"AccountChoicePopup", Layer::Dialog},
    {"GdprWindow", Layer::Dialog},
    {"adOverlay", Layer::Dialog},
    // The one-line messages: read over whatever is open.
    {"Message", Layer::Toast},
};

void Assign(engine::Node& node) {
  if (node.GetComponent<engine::ScreenLayer>() == nullptr) {
    for (const auto& [name, layer] : kLayers) {
      if (node.name() == name) {
        node.AddComponent<engine::ScreenLayer>(layer);
        break;
      }
    }
  }
  for (const auto& child : node.children()) Assign(*child);
}

}  // namespace

void AssignScreenLayers(engine::Node& root) {
  Assign(root);
}

}  // namespace game
