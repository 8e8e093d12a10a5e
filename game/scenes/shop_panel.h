#pragma once
// The shop (panel 5): its random-box view with a row per box and its own buy buttons, and the two
// other views with their tab buttons, which the shop keeps hidden.

namespace engine {
class Node;
}

namespace game {

class GachaManager;

void BuildShopPanel(engine::Node& root, engine::Node& canvas, GachaManager& gacha);

}  // namespace game
