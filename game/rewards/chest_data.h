#pragma once
// One of the six milestone chests on the mission points' bar: its button, picture and red dot.

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace game {

struct ChestData {
  engine::Button* chestButton = nullptr;
  engine::Image* chestImage = nullptr;
  engine::Node* redDotNotification = nullptr;  // optional
};

}  // namespace game
