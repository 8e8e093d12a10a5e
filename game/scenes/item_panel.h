#pragma once
// The item screen (bottom-menu panel 2): tabs for weapons, costumes (armour) and relics; the weapon and
// costume lists in pages of six ranks, the ten relics in two columns, and the combine indicators on
// the bottom menu's item button.

namespace engine {
class Node;
}

namespace game {

class ItemManager;

void BuildItemPanel(ItemManager& items, engine::Node& canvas);
// After the bottom menu exists.
void AttachItemIndicators(ItemManager& items, engine::Node& canvas);

}  // namespace game
