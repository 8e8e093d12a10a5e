#pragma once
// The equipped weapon or costume on the player info panel: its icon on its rank colour and its rank.
// A plain display record the info panel fills.

#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemInfoFrame : public engine::Component {
 public:
  engine::Image* bgImage = nullptr;
  engine::Image* itemImage = nullptr;
  engine::Text* itemLv = nullptr;

  engine::Image* BgImage() const { return bgImage; }
  engine::Image* ItemImage() const { return itemImage; }
  engine::Text* ItemLv() const { return itemLv; }
};

}  // namespace game
