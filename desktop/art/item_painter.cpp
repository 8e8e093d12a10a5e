/*
 * Paints card frames, swords, chest pieces, relics, coins, gems and treasure chests onto a Canvas
 * as stacks of simple shapes. A rank is split twice: rank / 5 picks the family, which sets colours
 * and silhouette, and rank % 5 the tier, which adds length, trim and stones. BladeOf and CostumeOf
 * turn a rank into colours and proportions, and PaintSword and PaintChest place their shapes from
 * these. Call order is depth: a later shape covers an earlier one. The icon painters scale from
 * the canvas width alone, so they expect a square canvas.
 */
#include "desktop/art/item_painter.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "desktop/art/palette.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;

// Weapons and costumes come in six families of five ranks each (E-A, AA-RR, L-U, UU-OO, V-Y, YY-GG):
// the family sets the material and silhouette, the rank inside it adds length, trim and gems, so two
// ranks that share a frame colour still look apart.
const std::array<uint32_t, 5> kTierGems = {0x9aa4ae, 0x4aa0ff, 0x50d070, 0xff4a6a, 0xffd040};

// BladeOf fills this by position, so adding or moving a field means editing each of its rows. A
// zero `wave` or `curve` leaves the blade smooth or straight, and `glowColor` is read only when
// `glow` is set.
struct BladeStyle {
  Color steel, guard, grip;
  float width;  // of the blade, relative to the weapon's size
  float wave;   // a flamberge's ripple
  float curve;  // a sabre's bend
  bool glow;
  Color glowColor;
};

// Expects a rank PaintSword has already clamped; the default then stands for family 5 alone.
BladeStyle BladeOf(int rank) {
  switch (rank / 5) {
    case 0:
      return {Hex(0xc9d1d8), Hex(0x8a5a2b), Hex(0x5a3a22), 0.055f, 0, 0, false, {}};
    case 1:
      return {Hex(0xdfe6ec), Hex(0xe0b030), Hex(0x3a4a8a), 0.075f, 0, 0, false, {}};
    case 2:
      return {Hex(0xe8eef2), Hex(0xd89a20), Hex(0x7a2020), 0.06f, 0, 0.5f, false, {}};
    case 3:
      return {Hex(0xd8c8e8), Hex(0x8040c0), Hex(0x2a2040), 0.07f, 0.18f, 0, false, {}};
    case 4:
      return {Hex(0xa8f0ff), Hex(0x40a0d0), Hex(0x204060), 0.07f, 0, 0, true, Hex(0x60d8ff)};
    default:
      return {Hex(0xffe9a0), Hex(0xff8a20), Hex(0x6a1a10), 0.08f, 0.08f, 0, true, Hex(0xffa030)};
  }
}

// Silhouettes repeat every five relics while hues do not, so relics 1 and 6 share the cut gem but
// differ in colour.
const std::array<uint32_t, kRelics> kRelicHues = {0xe04848, 0xf09030, 0xf0d040, 0x60c050, 0x40b0c0,
                                                  0x4070e0, 0x9050e0, 0xe060b0, 0xa0a0b0, 0xffd700};

}  // namespace

void IconFrame(Canvas& c, Color background) {
  const float s = static_cast<float>(c.width());
  c.RoundRect(4, 4, s - 4, s - 4, s * 0.16f,
              Paint::Gradient(Shade(background, 0.3f), Shade(background, -0.2f)).Outlined(kInk, 3));
  // A glow of the rank's colour behind the item, and a gloss whose lower edge bows, as on a card.
  for (int i = 4; i >= 1; --i) {
    // Largest disc first, each at 0.12 alpha, so the layers add up inwards: the rim at 0.36 s has
    // one layer, the centre four, or 1 - 0.88^4, about 40% coverage.
    c.Circle(s / 2, s * 0.55f, s * 0.09f * static_cast<float>(i),
             Paint::Solid(Alpha(Shade(background, 0.6f), 0.12f)));
  }
  c.Path(
      [s](cairo_t* cr) {
        cairo_move_to(cr, 10 + s * 0.1f, 10);
        cairo_line_to(cr, s - 10 - s * 0.1f, 10);
        cairo_curve_to(cr, s - 10, 10, s - 10, 12, s - 10, s * 0.3f);
        cairo_curve_to(cr, s * 0.65f, s * 0.42f, s * 0.35f, s * 0.42f, 10, s * 0.3f);
        cairo_curve_to(cr, 10, 12, 10, 10, 10 + s * 0.1f, 10);
      },
      Paint::Solid(Alpha(Color::White(), 0.2f)));
}

void PaintSword(Canvas& c, int rank, float cx, float cy, float size, float angleDeg) {
  rank = std::clamp(rank, 0, kRanks - 1);
  const BladeStyle style = BladeOf(rank);
  const int tier = rank % 5;
  const float a = angleDeg * std::numbers::pi_v<float> / 180.0f;
  // The sine is negated because y runs down the canvas: 90 degrees gives (0, -1), straight up.
  // `side` is `dir` turned a quarter, here (1, 0), so all the parts below turn together with the
  // angle.
  const Vec2 dir{std::cos(a), -std::sin(a)};
  const Vec2 side{-dir.y, dir.x};
  // Rank 0 gets 0.56 of `size`, rank 29 gets 0.56 + 0.14 + 0.05 = 0.75.
  const float blade =
      size * (0.56f + 0.035f * static_cast<float>(tier) + 0.01f * static_cast<float>(rank / 5));
  const float width = size * style.width;
  // The blade starts a quarter of `size` behind (cx, cy), which puts the given point on the blade,
  // nearer the middle of the whole sword. Guard, grip and gem are all placed from `base`.
  const Vec2 base{cx - dir.x * size * 0.25f, cy - dir.y * size * 0.25f};
  // The blade's outline, sampled along its length: the edge ripples for a flamberge, bends for a sabre.
  constexpr int kSamples = 14;
  // One closed loop of 29 points: 0 to 13 run up one edge, 14 is the tip, and 15 to 28 come back
  // down the other. Filling the far edge from the end backwards keeps the outline from crossing
  // itself.
  std::array<Vec2, 2 * kSamples + 1> outline{};
  for (int i = 0; i < kSamples; ++i) {
    const float u = static_cast<float>(i) / kSamples;
    // Narrows gently to 0.8 of the width at u = 0.8, then straight to zero at the tip. Both
    // formulas give 0.8 at the join, so changing one without the other puts a step in the edge.
    float half = width * (u < 0.8f ? 1 - 0.25f * u : 0.8f * (1 - u) / 0.2f * 1.0f);
    // Three and a half waves over 14 samples move the sine by a quarter turn each time: 0, 1, 0,
    // -1. Halving kSamples would hit only the zeros and lose the ripple.
    half *= 1 + style.wave * std::sin(u * std::numbers::pi_v<float> * 7);
    // The bend grows with u squared, so the blade leaves the guard straight. The tip below is the
    // same formula at u = 1, and the fuller's 0.49 is 0.7 squared, which keeps its end on the bent
    // centre line.
    const Vec2 centre = base + dir * (u * blade) + side * (style.curve * u * u * blade * 0.25f);
    outline[static_cast<size_t>(i)] = centre + side * half;
    outline[static_cast<size_t>(2 * kSamples - i)] = centre - side * half;
  }
  const Vec2 tip = base + dir * blade + side * (style.curve * blade * 0.25f);
  outline[kSamples] = tip;
  // The halo has to come before the blade, or it would tint the steel. Its radii shrink from 2.3
  // to 1.3 blade widths, so it is strongest close to the blade.
  if (style.glow) {
    for (int i = 3; i >= 1; --i) {
      c.Capsule(base.x, base.y, tip.x, tip.y, width * (0.8f + 0.5f * static_cast<float>(i)),
                Paint::Solid(Alpha(style.glowColor, 0.12f)));
    }
  }
  c.Polygon(outline,
            Paint::Gradient(Shade(style.steel, 0.45f), Shade(style.steel, -0.3f)).Outlined(kInk, 2.5f));
  // The fuller: a bright groove down the middle of the blade.
  const Vec2 fullerEnd = base + dir * (blade * 0.7f) + side * (style.curve * 0.49f * blade * 0.25f);
  // At least one pixel thick on each side, so the groove survives on small swords: at size 60 in
  // family 0 the width is 3.3 and 0.22 of it only 0.73.
  c.Capsule(base.x, base.y, fullerEnd.x, fullerEnd.y, std::max(1.0f, width * 0.22f),
            Paint::Solid(Alpha(Color::White(), 0.55f)));
  // Guard, grip and pommel by family.
  const float guardHalf = width * (2.4f + 0.15f * static_cast<float>(tier));
  const Vec2 g0 = base + side * guardHalf, g1 = base - side * guardHalf;
  switch (rank / 5) {
    case 2: {  // a crescent guard curving towards the blade
      // The points alternate horn, back, horn, front. Both horns lie further along `dir` than the
      // middle, which makes the shape concave.
      const std::array<Vec2, 4> crescent = {{g0 + dir * (width * 1.2f), base - dir * (width * 0.5f),
                                             g1 + dir * (width * 1.2f), base + dir * (width * 0.5f)}};
      c.Polygon(crescent, Lit(style.guard, 2.5f));
      break;
    }
    case 3:
    case 5: {  // wings swept back towards the hand
      for (const Vec2 end : {g0, g1}) {
        // Each wing starts a fifth of the way out and reaches 1.6 widths back but only 0.6
        // forward, hence the sweep.
        const std::array<Vec2, 3> wing = {
            {base + (end - base) * 0.2f, end - dir * (width * 1.6f), end + dir * (width * 0.6f)}};
        c.Polygon(wing, Lit(style.guard, 2.5f));
      }
      break;
    }
    default:
      c.Capsule(g0.x, g0.y, g1.x, g1.y, width * 0.55f, Lit(style.guard, 2.5f));
      break;
  }
  const Vec2 pommel = base - dir * (size * 0.16f);
  c.Capsule(base.x, base.y, pommel.x, pommel.y, width * 0.5f, Lit(style.grip, 2.5f));
  // Wraps sit at 0.04, 0.08 and 0.12 of `size`, short of the pommel at 0.16.
  for (int wrap = 1; wrap <= 3; ++wrap) {
    const Vec2 w = base - dir * (size * 0.04f * static_cast<float>(wrap));
    c.Capsule(w.x + side.x * width * 0.45f, w.y + side.y * width * 0.45f, w.x - side.x * width * 0.45f,
              w.y - side.y * width * 0.45f, 0.8f, Paint::Solid(Alpha(kInk, 0.5f)));
  }
  c.Circle(pommel.x, pommel.y, width * (0.65f + 0.05f * static_cast<float>(tier)), Lit(style.guard, 2.5f));
  // Only ranks 0 and 1 go without a stone.
  if (tier >= 2 || rank >= 5) {
    const Color gem = Hex(kTierGems[static_cast<size_t>(tier)]);
    c.Circle(base.x, base.y, width * 0.5f, Lit(gem, 1.5f));
    // The glint is offset in canvas directions, up and left, not along `dir`, so it stays on the
    // same side whichever way the sword points.
    c.Circle(base.x - width * 0.15f, base.y - width * 0.15f, width * 0.15f,
             Paint::Solid(Alpha(Color::White(), 0.7f)));
  }
}

// Clamps the rank itself, so callers may pass it raw. The family picks the material, `rankColor`
// only tints it, and the gem follows the tier.
CostumeStyle CostumeOf(int rank, Color rankColor) {
  rank = std::clamp(rank, 0, kRanks - 1);
  const Color gem = Hex(kTierGems[static_cast<size_t>(rank % 5)]);
  switch (rank / 5) {
    case 0:
      return {Mix(Hex(0x7a8a4a), rankColor, 0.25f), Hex(0x6a4020), gem};  // cloth
    case 1:
      return {Mix(Hex(0x9a6032), rankColor, 0.2f), Hex(0x4a2a14), gem};  // leather
    case 2:
      return {Mix(Hex(0x98a2ac), rankColor, 0.15f), Hex(0x5a4a8a), gem};  // chain
    case 3:
      return {Mix(Hex(0xc8d2dc), rankColor, 0.15f), Hex(0x3a6ad0), gem};  // plate
    case 4:
      return {Mix(Hex(0xe8c050), rankColor, 0.15f), Hex(0xb02838), gem};  // royal
    default:
      return {Mix(Hex(0x3a2a5a), rankColor, 0.25f), Hex(0xffb030), gem};  // mythic
  }
}

// The chest piece of a costume in a `w` x `h` box at (x, y): used by the icons and the fighters' torsos.
void PaintChest(Canvas& c, int rank, Color rankColor, float x, float y, float w, float h, bool sleeves) {
  const CostumeStyle style = CostumeOf(rank, rankColor);
  // Same clamp as in CostumeOf, so details and colours agree: rank 40 counts as 29, family 5 and
  // tier 4.
  const int family = std::clamp(rank, 0, kRanks - 1) / 5, tier = std::clamp(rank, 0, kRanks - 1) % 5;
  // Maps fractions of the box to pixels; values slightly outside 0 to 1 are allowed and let the
  // worn shoulders bulge past the box.
  auto at = [&](float fx, float fy) { return Vec2{x + fx * w, y + fy * h}; };
  if (sleeves) {
    const std::array<Vec2, 10> tunic = {{at(0.22f, 0.06f), at(0.4f, 0), at(0.6f, 0), at(0.78f, 0.06f),
                                         at(1, 0.42f), at(0.84f, 0.5f), at(0.8f, 1), at(0.2f, 1),
                                         at(0.16f, 0.5f), at(0, 0.42f)}};
    c.SmoothPolygon(tunic, Lit(style.main, 3));
  } else {
    // Worn: broad shoulders, the waist drawn in, a rounded hem.
    c.Path(
        [&at](cairo_t* cr) {
          auto move = [&](float fx, float fy) { cairo_move_to(cr, at(fx, fy).x, at(fx, fy).y); };
          auto curve = [&](float ax, float ay, float bx, float by, float ex, float ey) {
            cairo_curve_to(cr, at(ax, ay).x, at(ax, ay).y, at(bx, by).x, at(bx, by).y, at(ex, ey).x,
                           at(ex, ey).y);
          };
          // The curves go clockwise from the left shoulder and mirror each other about x = 0.5
          // (0.97 against 0.03, 0.86 against 0.14). Change them in pairs to keep the chest
          // symmetrical.
          move(0.2f, 0.02f);
          curve(0.4f, -0.01f, 0.6f, -0.01f, 0.8f, 0.02f);
          curve(0.98f, 0.06f, 1.02f, 0.2f, 0.97f, 0.36f);
          curve(0.92f, 0.54f, 0.84f, 0.7f, 0.86f, 0.88f);
          curve(0.86f, 0.98f, 0.74f, 1.0f, 0.5f, 1.0f);
          curve(0.26f, 1.0f, 0.14f, 0.98f, 0.14f, 0.88f);
          curve(0.16f, 0.7f, 0.08f, 0.54f, 0.03f, 0.36f);
          curve(-0.02f, 0.2f, 0.02f, 0.06f, 0.2f, 0.02f);
        },
        Lit(style.main, 3));
  }
  // Material detail.
  if (family == 2) {  // chain links
    // Six rows and five columns. Both limits fall well between two steps, so rounding in the
    // running floats cannot add or drop a link.
    for (float fy = 0.2f; fy < 0.9f; fy += 0.12f) {
      for (float fx = 0.3f; fx < 0.75f; fx += 0.1f) {
        const Vec2 p = at(fx + (static_cast<int>(fy * 50) % 2 ? 0.05f : 0), fy);
        c.Ring(p.x, p.y, w * 0.02f, w * 0.04f, Paint::Solid(Alpha(Shade(style.main, -0.4f), 0.6f)));
      }
    }
  } else if (family == 3 || family == 4) {  // plates
    c.RoundRect(
        at(0.3f, 0.15f).x, at(0.3f, 0.15f).y, at(0.7f, 0.5f).x, at(0.7f, 0.5f).y, w * 0.1f,
        Paint::Gradient(Shade(style.main, 0.4f), Shade(style.main, -0.1f)).Outlined(Alpha(kInk, 0.6f), 1.5f));
  } else if (family == 5) {  // glowing runes
    for (int i = 0; i < 3; ++i) {
      const Vec2 p = at(0.35f + 0.15f * static_cast<float>(i), 0.3f + 0.08f * static_cast<float>(i % 2));
      c.Circle(p.x, p.y, w * 0.05f, Paint::Solid(Alpha(rankColor, 0.5f)));
      c.Circle(p.x, p.y, w * 0.025f, Paint::Solid(Shade(rankColor, 0.6f)));
    }
  } else if (family == 1) {  // a strap across the chest
    c.Capsule(at(0.3f, 0.1f).x, at(0.3f, 0.1f).y, at(0.72f, 0.62f).x, at(0.72f, 0.62f).y, w * 0.045f,
              Lit(style.trim, 1.5f));
  }
  // Collar trim and belt with a buckle.
  c.Capsule(at(0.36f, 0.04f).x, at(0.36f, 0.04f).y, at(0.64f, 0.04f).x, at(0.64f, 0.04f).y, w * 0.04f,
            Lit(Shade(rankColor, -0.1f), 1.5f));
  c.RoundRect(at(0.17f, 0.62f).x, at(0.17f, 0.62f).y, at(0.83f, 0.72f).x, at(0.83f, 0.72f).y, 2,
              Lit(style.trim, 2));
  // Slightly taller than the belt, 0.6 to 0.74 against 0.62 to 0.72, and painted after it so that
  // it overlaps both edges.
  c.RoundRect(at(0.44f, 0.6f).x, at(0.44f, 0.6f).y, at(0.56f, 0.74f).x, at(0.56f, 0.74f).y, 2,
              Lit(Hex(0xf0c040), 1.5f));
  // Families 0 to 2 earn these from their third rank, later families from their first.
  if (tier >= 2 || family >= 3) {  // pauldrons
    const float r = w * (0.1f + 0.015f * static_cast<float>(tier));
    for (float fx : {0.2f, 0.8f}) {
      c.Ellipse(at(fx, 0.08f).x, at(fx, 0.08f).y, r * 1.2f, r * 0.8f,
                Lit(family >= 4 ? Hex(0xf0c850) : Mix(Hex(0xb8c0c8), rankColor, 0.3f), 2));
    }
  }
  if (tier >= 3) c.Circle(at(0.5f, 0.3f).x, at(0.5f, 0.3f).y, w * 0.055f, Lit(style.gem, 2));
}

// `relic` indexes the hue table directly and is not clamped as ranks are, so it must lie in 0 to
// kRelics - 1.
void PaintRelic(Canvas& c, int relic) {
  const float s = static_cast<float>(c.width());
  const Color hue = Hex(kRelicHues[static_cast<size_t>(relic)]);
  IconFrame(c, Mix(hue, Hex(0x3a3050), 0.6f));
  // Each relic its own silhouette: rings, amulets, orbs and crystals, by number.
  switch (relic % 5) {
    case 0:
      c.Ring(s * 0.5f, s * 0.55f, s * 0.16f, s * 0.26f, Lit(Hex(0xf0c040), 3));
      // Centred where the band's top edge is, 0.55 - 0.26 = 0.29, so the stone looks set into the
      // ring.
      c.Circle(s * 0.5f, s * 0.3f, s * 0.1f, Lit(hue, 2.5f));
      break;
    case 1: {
      const std::array<Vec2, 4> gem = {
          {{s * 0.5f, s * 0.18f}, {s * 0.74f, s * 0.5f}, {s * 0.5f, s * 0.84f}, {s * 0.26f, s * 0.5f}}};
      c.Polygon(gem, Lit(hue, 3));
      c.Polygon(std::array<Vec2, 3>{{{s * 0.5f, s * 0.22f}, {s * 0.66f, s * 0.5f}, {s * 0.5f, s * 0.5f}}},
                Paint::Solid(Alpha(Color::White(), 0.35f)));
      break;
    }
    case 2:
      // The cord ends at 0.38, below the orb's top at 0.36, so the orb painted next hides its end.
      c.Capsule(s * 0.5f, s * 0.16f, s * 0.5f, s * 0.38f, 3, Paint::Solid(Hex(0xb08040)));
      c.Circle(s * 0.5f, s * 0.58f, s * 0.22f, Lit(hue, 3));
      c.Circle(s * 0.44f, s * 0.52f, s * 0.07f, Paint::Solid(Alpha(Color::White(), 0.5f)));
      break;
    case 3: {
      const std::array<Vec2, 6> crystal = {{{s * 0.5f, s * 0.14f},
                                            {s * 0.66f, s * 0.34f},
                                            {s * 0.62f, s * 0.82f},
                                            {s * 0.38f, s * 0.82f},
                                            {s * 0.34f, s * 0.34f},
                                            {s * 0.5f, s * 0.14f}}};
      c.Polygon(crystal, Lit(hue, 3));
      break;
    }
    default:
      c.RoundRect(s * 0.28f, s * 0.28f, s * 0.72f, s * 0.8f, s * 0.08f, Lit(Hex(0x8a5a2b), 3));
      c.Circle(s * 0.5f, s * 0.5f, s * 0.12f, Lit(hue, 2.5f));
      break;
  }
}

void PaintCoin(Canvas& c) {
  const float s = static_cast<float>(c.width());
  c.Circle(s / 2, s / 2, s * 0.42f, Lit(Hex(0xf2b824), 3));
  // Dark at the top and light at the bottom, the reverse of the card's shading, which makes the
  // centre look pressed in.
  c.Circle(s / 2, s / 2, s * 0.3f, Paint::Gradient(Hex(0xe09a10), Hex(0xffe070)));
  c.RoundRect(s * 0.44f, s * 0.32f, s * 0.56f, s * 0.68f, 3, Paint::Solid(Hex(0xfff2b0)));
  c.Ellipse(s * 0.38f, s * 0.3f, s * 0.1f, s * 0.05f, Paint::Solid(Alpha(Color::White(), 0.6f)));
}

void PaintGem(Canvas& c, Color hue) {
  const float s = static_cast<float>(c.width());
  const std::array<Vec2, 5> gem = {{{s * 0.25f, s * 0.22f},
                                    {s * 0.75f, s * 0.22f},
                                    {s * 0.92f, s * 0.42f},
                                    {s * 0.5f, s * 0.88f},
                                    {s * 0.08f, s * 0.42f}}};
  c.Polygon(gem, Lit(hue, 3));
  // Both facets keep inside the gem's corners: a light one at the upper left, a dark one at the
  // lower right.
  c.Polygon(std::array<Vec2, 3>{{{s * 0.25f, s * 0.24f}, {s * 0.5f, s * 0.42f}, {s * 0.1f, s * 0.42f}}},
            Paint::Solid(Alpha(Color::White(), 0.45f)));
  c.Polygon(std::array<Vec2, 3>{{{s * 0.5f, s * 0.42f}, {s * 0.9f, s * 0.42f}, {s * 0.5f, s * 0.86f}}},
            Paint::Solid(Alpha(kInk, 0.2f)));
}

void PaintTreasureChest(Canvas& c) {
  const float s = static_cast<float>(c.width());
  c.RoundRect(s * 0.12f, s * 0.42f, s * 0.88f, s * 0.84f, 6, Lit(Hex(0x9a5a28), 3));
  c.RoundRect(s * 0.12f, s * 0.24f, s * 0.88f, s * 0.46f, s * 0.12f, Lit(Hex(0xb86e30), 3));
  // Body and lid overlap between 0.42 and 0.46; this band hides the seam and the lock then goes
  // over the band.
  c.RoundRect(s * 0.12f, s * 0.4f, s * 0.88f, s * 0.48f, 2, Lit(Hex(0xf0c040), 2));
  c.RoundRect(s * 0.43f, s * 0.38f, s * 0.57f, s * 0.58f, 3, Lit(Hex(0xffd860), 2));
}

}  // namespace desktop
