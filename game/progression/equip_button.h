#pragma once
// The equip button of a weapon or costume frame: unusable without a copy, "equipped" on the item worn
// (tapping it equips it again), "equip" otherwise.

#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemSetting;

class EquipButton : public engine::Component {
 public:
  static constexpr std::string_view equipID = "equip";
  static constexpr std::string_view equippedID = "equipped";

  engine::Text* btnText = nullptr;

  engine::Button* Button() const;
  engine::Image* Image() const;

  void UpdateUI(const ItemSetting& setting);
};

}  // namespace game
