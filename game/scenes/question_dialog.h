#pragma once
// One look for every question the game asks the player (leave the game, ...): the game dimmed behind it,
// a card with the question in the player's language, a confirm and a cancel button with their glyphs
// and words. The backdrop takes the taps the dialog does not, so nothing behind it can be pressed.

#include <string>

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

struct QuestionDialog {
  engine::Node* root = nullptr;  // hidden when built
  engine::Button* confirm = nullptr;
  engine::Button* cancel = nullptr;
};

struct QuestionDialogSpec {
  std::string name;         // the dialog's node
  std::string questionKey;  // localization keys of the question and of the two buttons' words
  std::string confirmKey = "quit";
  std::string cancelKey = "cancel";
  std::string confirmName = "confirmBtn";  // the buttons' nodes, as scripts and tests name them
  std::string cancelName = "cancelBtn";
  std::string glyph = "option/exit";  // the picture over the question
};

QuestionDialog BuildQuestionDialog(engine::Node& parent, const QuestionDialogSpec& spec);

}  // namespace game
