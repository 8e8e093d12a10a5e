#pragma once
// One look for every question the game asks the player (leave the game, ...): the game dimmed behind it,
// a card with the question in the player's language, a confirm and a cancel button with their glyphs
// and words. The backdrop takes the taps the dialog does not, so nothing behind it can be pressed.

#include <string>

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace game {

struct QuestionDialog {
  engine::Node* root = nullptr;  // hidden when built
  engine::Button* confirm = nullptr;
  engine::Button* cancel = nullptr;
  engine::Text* question = nullptr;
};

struct QuestionDialogSpec {
  std::string name;  // the dialog's node
  // Localization keys of the question and of the two buttons' words. A question without a key is
  // written by its caller each time it is asked (one that names numbers of the moment).
  std::string questionKey;
  std::string confirmKey = "quit";
  std::string cancelKey = "cancel";
  std::string confirmName = "confirmBtn";  // the buttons' nodes, as scripts and tests name them
  std::string cancelName = "cancelBtn";
  std::string glyph = "option/exit";  // the picture over the question
  // A longer question takes more lines in a smaller size on a taller card.
  float questionSize = 36;
  int questionLines = 1;
  float cardHeight = 380;
};

QuestionDialog BuildQuestionDialog(engine::Node& parent, const QuestionDialogSpec& spec);

}  // namespace game
