/*
 * Draws vector pictures onto a Canvas that the caller has already sized. Most functions measure
 * that canvas and place their shapes as fractions of it; the shield, lock and flame take their
 * position and size from the caller instead, so they can be part of a larger picture. Shapes are
 * painted back to front, and later ones cover the joins and ends of earlier ones, so the order of
 * calls is part of each picture. PaintMenuGlyph picks one drawing per glyph and borrows the shield
 * here and the item painters for some of them. PaintLogo alone needs outside resources: it finds a
 * font with FindFont, renders the title with SDL_ttf and releases everything before it returns.
 */
#include "desktop/art/ui_painter.h"

#include <SDL_ttf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "desktop/art/item_painter.h"
#include "desktop/art/palette.h"
#include "engine/log/log.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;

// A font file by family name, found through fontconfig; empty when there is none.
std::pair<std::string, int> FindFont(const char* pattern) {
  // The second value is the face's index within the file, since one collection file can hold
  // several faces. It stays 0 when fontconfig gives none.
  std::pair<std::string, int> found{"", 0};
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (query == nullptr) return found;
  // Both substitutions must come before the match: they apply the configuration's rules and fill
  // in the defaults that FcFontMatch relies on. The null argument means the current configuration.
  FcConfigSubstitute(nullptr, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result = FcResultNoMatch;
  // The match is the nearest installed font, which may be of another family than the one asked
  // for.
  if (FcPattern* match = FcFontMatch(nullptr, query, &result)) {
    FcChar8* file = nullptr;
    int index = 0;
    // The string belongs to the match, so it is copied into the result before the match is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      found.first = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.second = index;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(query);
  return found;
}

}  // namespace

// The button is two rounded plates, the dark one behind ending 6 pixels lower than the face, which
// reads as its thickness. The corner radius follows the shorter side: 200 by 60 gives 18.
void PaintButton(Canvas& c, Color base) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float r = std::min(w, h) * 0.3f;
  c.RoundRect(3, 6, w - 3, h - 2, r, Paint::Solid(Shade(base, -0.45f)).Outlined(kInk, 3));
  c.RoundRect(3, 3, w - 3, h - 8, r,
              Paint::Gradient(Shade(base, 0.3f), Shade(base, -0.1f)).Outlined(kInk, 3));
  // The gloss: a band across the top whose lower edge bows down, as light lies on a rounded face.
  const float g0 = w * 0.07f, g1 = w * 0.93f, top = 7, bottom = h * 0.45f;
  // The path runs clockwise and its last curve ends at its starting point, so the shape is closed.
  // For a height of 100, `bottom` is 45: the lower edge meets the sides at 33.75 and sinks to
  // about 39.5 in the middle, because a curve reaches only three quarters of the way to its
  // control points.
  c.Path(
      [=](cairo_t* cr) {
        cairo_move_to(cr, g0 + r * 0.6f, top);
        cairo_line_to(cr, g1 - r * 0.6f, top);
        cairo_curve_to(cr, g1, top, g1, top + r * 0.5f, g1, bottom * 0.75f);
        cairo_curve_to(cr, w * 0.7f, bottom * 0.92f, w * 0.3f, bottom * 0.92f, g0, bottom * 0.75f);
        cairo_curve_to(cr, g0, top + r * 0.5f, g0, top, g0 + r * 0.6f, top);
      },
      Paint::Gradient(Alpha(Color::White(), 0.42f), Alpha(Color::White(), 0.08f)));
}

// The radius has a fixed part of 6 pixels, so small panels stay rounded and the inner frame's
// radius, 5 less, stays above zero. A panel of 300 by 200 gets 22 outside and 17 inside.
void PaintPanel(Canvas& c, Color base, Color edge) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float r = std::min(w, h) * 0.08f + 6;
  c.RoundRect(3, 3, w - 3, h - 3, r,
              Paint::Gradient(Shade(base, 0.08f), Shade(base, -0.08f)).Outlined(kInk, 3));
  // Light falls on the card's upper half, with a soft curved edge.
  c.Path(
      [=](cairo_t* cr) {
        cairo_move_to(cr, 10 + r * 0.5f, 8);
        cairo_line_to(cr, w - 10 - r * 0.5f, 8);
        cairo_curve_to(cr, w - 10, 8, w - 10, 10, w - 10, h * 0.3f);
        cairo_curve_to(cr, w * 0.66f, h * 0.38f, w * 0.33f, h * 0.38f, 10, h * 0.3f);
        cairo_curve_to(cr, 10, 10, 10, 8, 10 + r * 0.5f, 8);
      },
      Paint::Solid(Alpha(Color::White(), 0.18f)));
  // The clear fill leaves only the coloured frame line. It is drawn last so that the light does
  // not wash over it.
  c.RoundRect(9, 9, w - 9, h - 9, r - 5, Paint::Solid(Color::Clear()).Outlined(edge, 2));
}

// Unlike the button and the panel, the bar has no margin or ink outline: it fills the canvas from
// edge to edge, so a cropped share of the picture is the same share of the bar.
void PaintBar(Canvas& c, Color top, Color bottom) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.RoundRect(0, 0, w, h, h * 0.35f, Paint::Gradient(top, bottom));
  c.RoundRect(3, 2, w - 3, h * 0.4f, h * 0.2f, Paint::Solid(Alpha(Color::White(), 0.3f)));
}

// (cx, cy) is the centre and `size` the full height; the width is 0.8 of it. The gold cross goes
// on after the body and stays inside its outline.
void PaintShieldGlyph(Canvas& c, float cx, float cy, float size) {
  const std::array<Vec2, 6> shield = {{{cx - size * 0.4f, cy - size * 0.42f},
                                       {cx, cy - size * 0.5f},
                                       {cx + size * 0.4f, cy - size * 0.42f},
                                       {cx + size * 0.36f, cy + size * 0.05f},
                                       {cx, cy + size * 0.5f},
                                       {cx - size * 0.36f, cy + size * 0.05f}}};
  c.Polygon(shield, Lit(Hex(0x5a8ad0), 3));
  c.Capsule(cx, cy - size * 0.38f, cx, cy + size * 0.36f, size * 0.05f, Paint::Solid(Hex(0xf0c040)));
  c.Capsule(cx - size * 0.3f, cy - size * 0.12f, cx + size * 0.3f, cy - size * 0.12f, size * 0.05f,
            Paint::Solid(Hex(0xf0c040)));
}

void PaintLock(Canvas& c, float cx, float cy, float size) {
  // The shackle is a whole ring whose lower part the body then hides. At size 100 the ring spans
  // from 48 above the centre to 8 below, and the body begins 12 above, so only the arch shows.
  c.Ring(cx, cy - size * 0.2f, size * 0.18f, size * 0.28f, Lit(Hex(0xb0b8c0), 2.5f));
  c.RoundRect(cx - size * 0.38f, cy - size * 0.12f, cx + size * 0.38f, cy + size * 0.42f, size * 0.08f,
              Lit(Hex(0xf0b030), 3));
  c.Circle(cx, cy + size * 0.1f, size * 0.07f, Paint::Solid(kInk));
  c.Capsule(cx, cy + size * 0.1f, cx, cy + size * 0.26f, size * 0.035f, Paint::Solid(kInk));
}

// A higher variant gives a larger pool and more drops: variant 0 has a radius of 0.22 of the width
// and 6 drops, variant 2 has 0.28 and 10.
void PaintBlood(Canvas& c, int variant) {
  const float s = static_cast<float>(c.width());
  const Color blood = Hex(0xb01020, 0.9f);
  c.Circle(s / 2, s / 2, s * (0.22f + 0.03f * static_cast<float>(variant)), Paint::Solid(blood));
  for (int i = 0; i < 6 + variant * 2; ++i) {
    // One hash value supplies all three properties of a drop: its angle, its distance and its
    // size. For r = 1000000 the angle is 224 / 100 = 2.24 radians, the distance 0.25 + 0.16 = 0.41
    // of the width, and the extra radius 0 pixels.
    const uint32_t r = Hash(static_cast<uint32_t>(variant + 99), static_cast<uint32_t>(i));
    const float a = static_cast<float>(r % 628) / 100.0f;
    const float d = s * (0.25f + static_cast<float>((r >> 10) % 20) / 100.0f);
    c.Circle(s / 2 + std::cos(a) * d, s / 2 + std::sin(a) * d, s * 0.04f + static_cast<float>(r % 5),
             Paint::Solid(blood));
  }
}

void PaintSpark(Canvas& c, Color hue) {
  const float s = static_cast<float>(c.width());
  // Eight rays, 45 degrees apart: the even ones lie along the axes and are long, the odd ones on
  // the diagonals are short. At a width of 100 they reach 46 and 30 from the centre.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
    const float len = i % 2 == 0 ? s * 0.46f : s * 0.3f;
    c.Capsule(s / 2, s / 2, s / 2 + std::cos(a) * len, s / 2 + std::sin(a) * len, s * 0.035f,
              Paint::Solid(Alpha(hue, 0.9f)));
  }
  // The pale core comes last to cover the place where the rays cross.
  c.Circle(s / 2, s / 2, s * 0.16f, Paint::Solid(Alpha(Shade(hue, 0.6f), 0.95f)));
}

// A flame rising from (x, bottom): a round body with tongues licking up, `r` the radius of its belly.
void PaintFlame(Canvas& c, float x, float bottom, float r, Color outer, Color inner) {
  std::vector<Vec2> flame;
  constexpr int kSteps = 48;
  // The last step returns to the top, so the final point meets the first.
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps * 2 * std::numbers::pi_v<float>;
    // A circle below, pulled up into tongues above: the higher a point, the more it is stretched.
    const float cx = std::sin(t), cy = -std::cos(t);  // from the top, clockwise
    // Zero for the lower half, where the outline stays a plain circle, and rising to 1 at the very
    // top.
    const float up = std::max(0.0f, -cy);
    // The cosine peaks at the top and 72 degrees to either side, which makes three tongues with
    // notches at 36 degrees. At the top the factor is 1 + 0.8 + 0.6 = 2.4, so the tip stands 3.4 r
    // above `bottom`; the caller needs that much room. Only the height is stretched, so the width
    // stays 2 r.
    const float tongue = 1 + up * (0.8f + 0.6f * std::cos(5 * std::atan2(cx, -cy)));
    flame.push_back({x + cx * r, bottom - r + cy * r * tongue});
  }
  c.Polygon(flame, Paint::Gradient(inner, outer).Outlined(Alpha(kInk, 0.7f), 2.5f));
}

void PaintCarriage(Canvas& c) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.RoundRect(w * 0.1f, h * 0.2f, w * 0.9f, h * 0.72f, w * 0.12f, Lit(Hex(0xf2c230), 4));
  c.RoundRect(w * 0.22f, h * 0.3f, w * 0.45f, h * 0.52f, 8, Lit(Hex(0x90d0f0), 3));
  c.RoundRect(w * 0.55f, h * 0.3f, w * 0.78f, h * 0.52f, 8, Lit(Hex(0x90d0f0), 3));
  c.Ellipse(w * 0.5f, h * 0.14f, w * 0.12f, h * 0.08f, Lit(Hex(0xffe070), 3));
  // The wheels come after the body and overlap its lower edge. Their radius depends on the height
  // alone, so they stay round whatever the canvas's proportions.
  for (float x : {w * 0.25f, w * 0.75f}) {
    c.Circle(x, h * 0.78f, h * 0.17f, Lit(Hex(0x8a5a2b), 4));
    c.Circle(x, h * 0.78f, h * 0.06f, Lit(Hex(0xf0c040), 2));
  }
}

// The title logo: a ribbon with crossed swords behind the name in gold, outlined in ink.
void PaintLogo(Canvas& c, const std::string& title, const char* family) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // The swords mirror each other (35 and 180 - 35 degrees) and go first, so the ribbon hides their
  // crossing.
  PaintSword(c, 17, w * 0.5f, h * 0.58f, h * 0.82f, 35);
  PaintSword(c, 17, w * 0.5f, h * 0.58f, h * 0.82f, 145);
  // The tail's fifth point cuts the swallowtail notch, and the sixth repeats the first to close
  // it. Its inner end, at 0.16 of the width, lies under the ribbon that starts at 0.1, so the
  // tails must be drawn before the ribbon.
  const std::array<Vec2, 6> leftTail = {{{w * 0.02f, h * 0.42f},
                                         {w * 0.16f, h * 0.42f},
                                         {w * 0.16f, h * 0.78f},
                                         {w * 0.02f, h * 0.78f},
                                         {w * 0.07f, h * 0.6f},
                                         {w * 0.02f, h * 0.42f}}};
  std::array<Vec2, 6> rightTail{};
  for (size_t i = 0; i < leftTail.size(); ++i) rightTail[i] = {w - leftTail[i].x, leftTail[i].y};
  c.Polygon(leftTail, Lit(Hex(0x8a1e22), 3));
  c.Polygon(rightTail, Lit(Hex(0x8a1e22), 3));
  c.RoundRect(w * 0.1f, h * 0.3f, w * 0.9f, h * 0.7f, 10, Lit(Hex(0xc0302e), 4));
  c.RoundRect(w * 0.12f, h * 0.34f, w * 0.88f, h * 0.37f, 2, Paint::Solid(Alpha(Color::White(), 0.25f)));

  if (title.empty()) return;  // the bare banner, for a title written over it in any language
  // True only when SDL_ttf was not yet running. TTF_Quit at the end is tied to it, because an
  // unpaired quit would take the library away from whoever else started it.
  const bool started = TTF_WasInit() == 0;
  if (started && TTF_Init() != 0) return;
  const auto [file, index] = FindFont(family);
  // The largest size, up to 72 px, at which the name fits the ribbon: measured once at 64 px, since
  // opening a large font file again for every size tried would cost more than all the other pictures.
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFontIndex(file.c_str(), 64, index);
  int tw = 0, th = 0;
  if (font != nullptr && TTF_SizeUTF8(font, title.c_str(), &tw, &th) == 0 && tw > 0) {
    // The name may take 72% of the width, less than the ribbon's 80%, which leaves room for the
    // outline. On a canvas 800 wide, a name measuring 600 at size 64 gets 64 * 576 / 600 = 61,
    // while one measuring 400 would get 92 and is held to 72. If measuring fails, the font stays
    // at 64.
    const int size = std::clamp(static_cast<int>(64 * w * 0.72f / static_cast<float>(tw)), 16, 72);
    if (size != 64) {
      // Closed before the pointer is replaced. If reopening fails, the null font falls through to
      // the warning below.
      TTF_CloseFont(font);
      font = TTF_OpenFontIndex(file.c_str(), size, index);
    }
  }
  if (font == nullptr) {
    engine::Log::Warning("art: no font for the title logo ({})", family);
  } else {
    const SDL_Color white{255, 255, 255, 255};
    // The outline is a setting of the font, so it must go back to 0 before the plain text is
    // rendered.
    TTF_SetFontOutline(font, 5);
    SDL_Surface* outline = TTF_RenderUTF8_Blended(font, title.c_str(), white);
    TTF_SetFontOutline(font, 0);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, title.c_str(), white);
    if (outline != nullptr && text != nullptr) {
      const float x = (w - static_cast<float>(outline->w)) / 2, y = (h - static_cast<float>(outline->h)) / 2;
      // The back layers come first: a half-transparent shadow 3 pixels lower, the ink, then the
      // gold. The outlined picture has 5 more pixels on each side, so the text moves by 5 both
      // ways to sit in the middle of its ink.
      c.Mask(outline, x, y + 3, Paint::Solid(Alpha(kInk, 0.5f)));
      c.Mask(outline, x, y, Paint::Solid(kInk));
      c.Mask(text, x + 5, y + 5, Paint::Gradient(Hex(0xfff2b0), Hex(0xf0a020)));
    }
    // SDL_FreeSurface accepts null, so this also holds when only one of the two renderings
    // succeeded.
    SDL_FreeSurface(outline);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
  }
  if (started) TTF_Quit();
}

void PaintMenuGlyph(Canvas& c, MenuGlyph glyph, Color token) {
  // Only the width is used, so the canvas is expected to be square.
  const float s = static_cast<float>(c.width());
  // A fully transparent token, the default, means no disc behind the glyph.
  if (token.a > 0) c.Circle(s / 2, s / 2, s * 0.46f, Lit(token, 3));
  const Paint light = Lit(Hex(0xfff4e0), 3);
  auto at = [s](float x, float y) { return Vec2{x * s, y * s}; };
  // A stroke through points (in parts of the size): the ink of every piece first, then their fill, so
  // the pieces join without seams.
  auto stroke = [&c, s](const std::vector<Vec2>& points) {
    for (const Paint& pass : {Paint::Solid(kInk), Paint::Solid(Hex(0xfff4e0))}) {
      // The pass is recognised by its colour: ink is 3 wider than the fill. At a size of 100 that
      // is 8 and then 5.
      const float width = s * 0.05f + (pass.top == kInk ? 3.0f : 0.0f);
      for (size_t i = 1; i < points.size(); ++i) {
        c.Capsule(points[i - 1].x * s, points[i - 1].y * s, points[i].x * s, points[i].y * s, width, pass);
      }
    }
  };
  // The points of a circle's arc from angle `from` to `to` in degrees (0 to the right, clockwise).
  auto arc = [](float cx, float cy, float r, float from, float to) {
    constexpr int kSteps = 12;
    std::vector<Vec2> points;
    for (int i = 0; i <= kSteps; ++i) {
      const float a = (from + (to - from) * static_cast<float>(i) / kSteps) * std::numbers::pi_v<float> / 180;
      points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return points;
  };
  // There is no default case: a glyph added to the enum without a case here would show its token
  // and nothing else.
  switch (glyph) {
    case MenuGlyph::Person:
      c.Circle(s * 0.5f, s * 0.33f, s * 0.15f, light);
      c.RoundRect(s * 0.24f, s * 0.54f, s * 0.76f, s * 0.84f, s * 0.16f, light);
      break;
    case MenuGlyph::Arrow: {
      const std::array<Vec2, 7> arrow = {at(0.5f, 0.12f),  at(0.82f, 0.46f), at(0.62f, 0.46f),
                                         at(0.62f, 0.86f), at(0.38f, 0.86f), at(0.38f, 0.46f),
                                         at(0.18f, 0.46f)};
      c.Polygon(arrow, Lit(Hex(0x8ce060), 3));
      break;
    }
    case MenuGlyph::Sword:
      PaintSword(c, 3, s * 0.5f, s * 0.5f, s * 0.8f, 45);
      break;
    case MenuGlyph::Swords:
      PaintSword(c, 3, s * 0.5f, s * 0.5f, s * 0.8f, 45);
      PaintSword(c, 3, s * 0.5f, s * 0.5f, s * 0.8f, 135);
      break;
    case MenuGlyph::Chest:
      PaintTreasureChest(c);
      break;
    case MenuGlyph::Gem:
      PaintGem(c, Hex(0x40c8f0));
      break;
    case MenuGlyph::Coin:
      PaintCoin(c);
      break;
    case MenuGlyph::Music:
      c.Circle(s * 0.32f, s * 0.74f, s * 0.12f, light);
      c.Circle(s * 0.7f, s * 0.66f, s * 0.12f, light);
      c.Capsule(s * 0.42f, s * 0.74f, s * 0.42f, s * 0.22f, s * 0.04f, light);
      c.Capsule(s * 0.8f, s * 0.66f, s * 0.8f, s * 0.14f, s * 0.04f, light);
      c.Capsule(s * 0.42f, s * 0.22f, s * 0.8f, s * 0.14f, s * 0.06f, light);
      break;
    case MenuGlyph::Speaker: {
      const std::array<Vec2, 6> cone = {at(0.1f, 0.38f),  at(0.3f, 0.38f), at(0.54f, 0.16f),
                                        at(0.54f, 0.84f), at(0.3f, 0.62f), at(0.1f, 0.62f)};
      c.Polygon(cone, light);
      stroke(arc(0.56f, 0.5f, 0.16f, -50, 50));
      stroke(arc(0.56f, 0.5f, 0.3f, -50, 50));
      break;
    }
    case MenuGlyph::Hand:
      c.RoundRect(s * 0.28f, s * 0.42f, s * 0.74f, s * 0.88f, s * 0.14f, light);
      // The fingers overlap the palm so that they grow out of it; the two outer ones end 0.08
      // lower than the middle pair.
      for (int f = 0; f < 4; ++f) {
        const float x = s * (0.33f + 0.12f * static_cast<float>(f));
        c.Capsule(x, s * 0.48f, x, s * (0.2f + (f == 0 || f == 3 ? 0.08f : 0.0f)), s * 0.05f, light);
      }
      c.Capsule(s * 0.3f, s * 0.62f, s * 0.14f, s * 0.46f, s * 0.05f, light);
      break;
    case MenuGlyph::Sparkle: {
      const std::array<Vec2, 8> star = {at(0.5f, 0.06f), at(0.6f, 0.4f), at(0.94f, 0.5f), at(0.6f, 0.6f),
                                        at(0.5f, 0.94f), at(0.4f, 0.6f), at(0.06f, 0.5f), at(0.4f, 0.4f)};
      c.Polygon(star, Lit(Hex(0xffe070), 3));
      break;
    }
    case MenuGlyph::Door:
      c.RoundRect(s * 0.26f, s * 0.12f, s * 0.74f, s * 0.9f, s * 0.08f, Lit(Hex(0xb07040), 3));
      c.Circle(s * 0.64f, s * 0.54f, s * 0.05f, Paint::Solid(Hex(0xffd860)));
      break;
    case MenuGlyph::Star: {
      std::array<Vec2, 10> star{};
      for (size_t i = 0; i < star.size(); ++i) {
        // Starts at the top and turns 36 degrees per point, alternating tips and inner corners.
        // The centre sits at 0.54 because a five-pointed star reaches less far down than up: the
        // top tip is at 0.1 and the lower ones near 0.9, which leaves equal margins.
        const float a =
            -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        const float r = i % 2 == 0 ? 0.44f : 0.2f;
        star[i] = at(0.5f + std::cos(a) * r, 0.54f + std::sin(a) * r);
      }
      c.Polygon(star, Lit(Hex(0xffd030), 3));
      break;
    }
    case MenuGlyph::Question:
      // The hook from the left round the top to the right and down, then the stem and the dot.
      {
        // The end angle is written as 420, not 60, so that the sweep runs from the left (180) over
        // the top (270) and past the right (360). Going from 180 to 60 would pass through the
        // bottom instead. The arc ends near (0.59, 0.5), and the added point draws the stem back
        // to the middle.
        std::vector<Vec2> hook = arc(0.5f, 0.34f, 0.18f, 180, 420);
        hook.push_back({0.5f, 0.62f});
        stroke(hook);
      }
      c.Circle(s * 0.5f, s * 0.82f, s * 0.07f, light);
      break;
    case MenuGlyph::Shield:
      PaintShieldGlyph(c, s * 0.5f, s * 0.48f, s * 0.72f);
      break;
    case MenuGlyph::Check:
      // Both strokes share the point (0.42, 0.74), so their ends meet in the corner of the tick.
      c.Capsule(s * 0.2f, s * 0.52f, s * 0.42f, s * 0.74f, s * 0.08f, Lit(Hex(0x6ad06a), 3));
      c.Capsule(s * 0.42f, s * 0.74f, s * 0.8f, s * 0.26f, s * 0.08f, Lit(Hex(0x6ad06a), 3));
      break;
    case MenuGlyph::Cross:
      c.Capsule(s * 0.24f, s * 0.24f, s * 0.76f, s * 0.76f, s * 0.08f, Lit(Hex(0xe0483a), 3));
      c.Capsule(s * 0.76f, s * 0.24f, s * 0.24f, s * 0.76f, s * 0.08f, Lit(Hex(0xe0483a), 3));
      break;
    case MenuGlyph::Power: {
      const std::array<Vec2, 7> bolt = {at(0.6f, 0.08f), at(0.22f, 0.56f), at(0.46f, 0.56f), at(0.38f, 0.92f),
                                        at(0.78f, 0.4f), at(0.54f, 0.4f),  at(0.66f, 0.08f)};
      c.Polygon(bolt, Lit(Hex(0xffd030), 3));
      break;
    }
  }
}

}  // namespace desktop
