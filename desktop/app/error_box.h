#pragma once
// Tells the player why the game cannot start: a message box when a display is there to show one, and
// always a line on standard error for whoever started the game from a terminal.

#include <string>

namespace desktop {

void ShowStartError(const std::string& message);

}  // namespace desktop
