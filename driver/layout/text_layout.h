#pragma once
// Lays labels out with Pango over Cairo, once for everybody: the window draws the layout this gives, and
// the layout check measures the same one, so what the check passes is what the player sees. Pango shapes
// every script of the ten languages, falls back across the installed families glyph by glyph, breaks
// lines between words (or between characters where a language has no spaces) and ellipsizes what still
// does not fit. Labels are never shrunk: a label wraps inside its box, and is cut with an ellipsis only
// past the lines its box holds.

#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/color.h"
#include "engine/ui/text.h"
#include "game/presentation/font_roles.h"

namespace game {

// One label to lay out. Sizes are in whatever unit the caller draws in (design units for the check,
// window pixels for the window); the layout scales with them.
struct TextRequest {
  std::string_view text;
  std::string_view role;  // the game's font role; empty: the default chain
  float size = 32;        // the font's size
  float width = 0;        // the box's width: longer lines wrap; 0: one line per line feed, never cut
  int maxLines = 0;       // lines the box holds before the rest is cut with "…"; 0: as many as needed
  int align = 0;          // -1 left, 0 centred, 1 right (within the box)
  bool rich = false;      // <color> tags become colours, other tags vanish
  engine::Color color = engine::Color::White();
};

// Where the laid-out text lies, from the box's top left: its logical extent (line heights included).
struct TextExtent {
  float x = 0, y = 0, width = 0, height = 0;
  int lines = 0;
  bool ellipsized = false;  // some text did not fit its lines and was cut
};

struct PangoLayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using PangoLayoutPtr = std::unique_ptr<PangoLayout, PangoLayoutDeleter>;

// The smallest font a label may have, in design units of the 720 x 1280 canvas (15 pixels in the default
// 540 x 960 window).
inline constexpr float kMinimumTextSize = 20;
// A label without a box of its own wraps within the canvas, less this margin on each side.
inline constexpr float kCanvasTextMargin = 20;

// The request for a label on screen: its size and box scaled by its node's world scale and by `unit`
// (window pixels per design unit; 1 in design units). `role` is the label's font, or the language's.
TextRequest LabelRequest(const engine::Text& label, std::string_view role, float scaleX, float scaleY,
                         float unit);

class TextLayout {
 public:
  explicit TextLayout(FontRoles roles);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The families Pango tries for `role`, best first ("Noto Sans CJK KR, DejaVu Sans").
  std::string Families(std::string_view role) const;

  // A layout ready to be drawn with pango_cairo_show_layout (colours of rich text in its attributes).
  PangoLayoutPtr Lay(const TextRequest& request);
  TextExtent Measure(const TextRequest& request);
  static TextExtent ExtentOf(PangoLayout* layout);

 private:
  FontRoles roles_;
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
};

}  // namespace game
