/*
 * Puts a given line into the bubble's text, if one is set.
 */
#include "game/rewards/strong_signal_dialogue_box.h"

#include "engine/ui/text.h"

namespace game {

void StrongSignalDialogueBox::SetDialogue(const std::string& text) {
  if (dialogueText != nullptr) dialogueText->text = text;
}

}  // namespace game
