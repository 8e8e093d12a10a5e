#pragma once
// The refine button of a relic frame: "max_level" once the relic has outgrown the player, otherwise
// usable from two copies on and labelled for what it does.

#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class RelicSetting;

class RefineButton : public engine::Component {
 public:
  static constexpr std::string_view maxLevelID = "max_level";
  // The label of a usable button, which the max-level state replaces and must give back.
  static constexpr std::string_view refineID = "refine";

  engine::Text* btnText = nullptr;
  engine::Image* btnImage = nullptr;

  engine::Button* Button() const;
  engine::Image* Image() const;

  void UpdateUI(const RelicSetting& setting);
};

}  // namespace game
