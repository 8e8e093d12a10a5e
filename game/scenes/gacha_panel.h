#pragma once
// The gacha screen (bottom-menu panel 4): a row per random box with its picture, name, level gauge,
// odds button and buy buttons, and the odds panel. The result grid is an overlay of its own, built
// over every panel, since the shop buys through it too.

namespace engine {
class Node;
}

namespace game {

class GachaManager;

GachaManager& BuildGachaPanel(engine::Node& root, engine::Node& canvas);
// After the panels and the bottom menu, so the results cover them.
void BuildGachaResultPanel(GachaManager& gacha, engine::Node& canvas);

}  // namespace game
