#pragma once
// Splits a label's content into runs of one colour: rich labels carry <color=#rrggbb>..</color> tags
// (also #rgb, #rrggbbaa and a few colour names), which nest; <b>, <i> and <size> tags are dropped, since
// the game's fonts come in one weight. A tag that does not parse stays as text, as the game wrote it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/color.h"

namespace game {

struct TextSpan {
  std::string text;
  engine::Color color;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Runs of `text` in order; untagged text takes `base`. Plain labels pass rich = false and get one run.
std::vector<TextSpan> ParseRichText(std::string_view text, engine::Color base, bool rich);

// "#ff0000", "#f00", "#ff000080" or a name ("red", "white", ...); false when it is none of them.
bool ParseColor(std::string_view text, engine::Color& color);

}  // namespace game
