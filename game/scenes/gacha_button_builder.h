#pragma once
// Builds one buy button of a random box, the same on the gacha panel and in the shop: the pack's label
// above, the price with a gem (or the video icon of a free draw) below.

#include <string>

#include "game/progression/gacha_type.h"

namespace engine {
class Node;
}

namespace game {

class GachaButton;

GachaButton& BuildGachaButton(engine::Node& parent, std::string name, float x, float y, float width,
                              float height, GachaType type, int amount, bool isRv);

}  // namespace game
