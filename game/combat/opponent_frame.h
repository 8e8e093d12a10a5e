#pragma once
// One row of the opponent-selection panel: the images, labels and lock covers that show one roster
// entry. It only holds the row's scene references; the opponent manager fills them when it redraws the
// panel. The builder hands the references once, so afterwards they can only be read.

#include "engine/scene/component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class OpponentFrame : public engine::Component {
 public:
  struct References {
    engine::Image* btnImage = nullptr;
    engine::Image* bgImage = nullptr;
    engine::Image* opponentImage = nullptr;
    engine::Text* opponentNameText = nullptr;
    engine::Text* goldRewardText = nullptr;
    engine::Text* expRewardText = nullptr;
    engine::Text* selectedText = nullptr;
    engine::Node* lockFrame = nullptr;
    engine::Node* unlockFrame = nullptr;
  };

  explicit OpponentFrame(const References& references) : refs_(references) {}

  engine::Image* BtnImage() const { return refs_.btnImage; }
  engine::Image* BgImage() const { return refs_.bgImage; }
  engine::Image* OpponentImage() const { return refs_.opponentImage; }
  engine::Text* OpponentNameText() const { return refs_.opponentNameText; }
  engine::Text* GoldRewardText() const { return refs_.goldRewardText; }
  engine::Text* ExpRewardText() const { return refs_.expRewardText; }
  engine::Text* SelectedText() const { return refs_.selectedText; }
  engine::Node* LockFrame() const { return refs_.lockFrame; }
  engine::Node* UnlockFrame() const { return refs_.unlockFrame; }

 private:
  References refs_;
};

}  // namespace game
