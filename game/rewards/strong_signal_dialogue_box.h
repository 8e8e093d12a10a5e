#pragma once
// The speech bubble of a strong cue: a box with one line of advice beside the button it is about.

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

namespace game {

class StrongSignalDialogueBox : public engine::Behaviour {
 public:
  engine::Text* dialogueText = nullptr;  // scene reference

  void SetDialogue(const std::string& text);
};

}  // namespace game
