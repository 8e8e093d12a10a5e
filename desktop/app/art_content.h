#pragma once
// What the window takes from the game to draw it: the content the procedural art is painted from (the
// ranks' colours, the title in the logo's languages) and the font of labels without one, so the
// painters and the scene renderer themselves read no game file or manager.

#include <string_view>

#include "desktop/art/art.h"

namespace desktop {

// An unreadable catalogue or table is logged and leaves the built-in colours or title in place.
ArtContent LoadArtContent();

// The plain font of the player's language, for labels without a font of their own; empty before the
// localization has started.
std::string_view DefaultLabelFont();

}  // namespace desktop
