#pragma once
// The combine button of a weapon or costume frame: "combine" over the copies owned out of five, usable
// from five copies on.

#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemSetting;

class CombineButton : public engine::Component {
 public:
  static constexpr std::string_view combineID = "combine";

  engine::Text* btnText = nullptr;

  engine::Button* Button() const;
  engine::Image* Image() const;

  // `hasNextRank`: the top rank of the catalogue has nothing to combine into, so its button never lights.
  void UpdateUI(const ItemSetting& setting, bool hasNextRank = true);
};

}  // namespace game
