#pragma once
// One row of the upgrade panel: the scene references the upgrade manager writes.

#include "engine/scene/component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class UpgradeFrame : public engine::Component {
 public:
  engine::Text* nameText = nullptr;
  engine::Text* infoText = nullptr;
  engine::Text* infoText02 = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* upgradeText = nullptr;
  engine::Text* btnText = nullptr;
  engine::Node* costImg = nullptr;
  engine::Image* btnImage = nullptr;
};

}  // namespace game
