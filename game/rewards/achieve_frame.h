#pragma once
// One row of the achievements tab: its claim button's picture and label, and its texts.

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

struct AchieveFrame {
  engine::Node* root = nullptr;
  engine::Button* button = nullptr;
  engine::Image* buttonImage = nullptr;
  engine::Text* infoText = nullptr;
  engine::Text* nameText = nullptr;
  engine::Text* btnText = nullptr;
};

}  // namespace game
