#pragma once
// The table of sprite painters: every sprite id the scenes use, with the size it is painted at and the
// code that paints it. Single sprites are one row each; numbered families (a ground per stage, an icon
// per rank) one row for the whole family. The art walks the table once at start.

#include <span>
#include <string>
#include <string_view>

#include "desktop/art/canvas.h"
#include "desktop/art/palette.h"
#include "engine/ui/color.h"

namespace desktop {

// What some painters take from the game's content: the ranks' colours and the title in the logo's
// languages. It refers to the art's own copies, which outlive every painter.
struct SpriteContext {
  std::span<const engine::Color, kRanks> rankColors;
  std::span<const std::string, 3> titles;
};

struct SpritePainter {
  std::string_view id;
  int width, height;  // canvas pixels
  void (*paint)(Canvas& c);
  bool atStart = true;  // false: painted when first asked for
};

// "prefix" + the index (or + names[index]) for each index below `count`.
struct SpriteFamily {
  std::string_view prefix;
  int count;
  int width, height;
  void (*paint)(Canvas& c, const SpriteContext& context, int index);
  // The members below this index are painted at start, the others when first asked for: the pictures of
  // the first screens now, the big families (the other stages' grounds, portraits, item icons) later, a
  // millisecond or two each, so start-up stays short.
  int atStart;
  const std::string_view* names = nullptr;

  std::string Id(int index) const;
};

std::span<const SpritePainter> SpritePainters();
std::span<const SpriteFamily> SpriteFamilies();

}  // namespace desktop
