#pragma once
// One relic on the player info panel: its icon, dark until owned, and its level. A plain display record
// the info panel fills.

#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class RelicInfoFrame : public engine::Component {
 public:
  engine::Image* bgImage = nullptr;
  engine::Image* relicImage = nullptr;
  engine::Text* relicLv = nullptr;

  engine::Image* BgImage() const { return bgImage; }
  engine::Image* RelicImage() const { return relicImage; }
  engine::Text* RelicLv() const { return relicLv; }
};

}  // namespace game
