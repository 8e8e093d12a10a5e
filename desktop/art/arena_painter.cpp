/*
 * Paints the arena backdrop for one stage onto a Canvas, from back to front, so each layer hides
 * the lower edge of the one behind it: sky, far land, stands, wall, floor. PaintBackground picks
 * the stage's palette row, fixes the heights the layers share and calls PaintSkyFeature between
 * the clouds and the stands. Sizes are mostly fractions of the canvas width and height, so the
 * picture scales with it. Scattered details take their places from Hash of a stage-based or fixed
 * seed and an index, not from a running random state.
 */
#include "desktop/art/arena_painter.h"

#include <array>
#include <vector>

#include "desktop/art/palette.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;

// ---- Stage palettes: sky, wall and floor of the eight stages. ----

struct StagePalette {
  // The wall colour also tints the far land and the crowd, so changing it shifts more than the
  // stonework; accent colours the banners.
  Color skyTop, skyBottom, wall, floor, accent;
};
// The row number is the stage number that PaintSkyFeature switches on, so reordering rows would
// pair a palette with the wrong sky. A kStages above eight would still compile and leave the extra
// rows with default colours.
const std::array<StagePalette, kStages> kStagePalettes = {{
    {Hex(0x7ec8f2), Hex(0xd8f1ff), Hex(0xc9a77c), Hex(0xe6c68e), Hex(0x3f7fc1)},  // sunny morning
    {Hex(0x4fa0e0), Hex(0xbfe6ff), Hex(0xa99a86), Hex(0xcfb587), Hex(0x2e8b57)},  // noon over grass
    {Hex(0xf09a5a), Hex(0xffd9a0), Hex(0xb07a5a), Hex(0xd99e6a), Hex(0xa0302a)},  // dusk
    {Hex(0x9ab7d6), Hex(0xf0f6ff), Hex(0xb9c3cf), Hex(0xe9eff5), Hex(0x3a5f9a)},  // snow
    {Hex(0xe9b84f), Hex(0xfff0b8), Hex(0xc98f4a), Hex(0xf0c777), Hex(0x8a4a1a)},  // desert
    {Hex(0x243a6b), Hex(0x6a7fb8), Hex(0x59607a), Hex(0x8d8fa0), Hex(0xe0c050)},  // night
    {Hex(0x5a1a1a), Hex(0xd8562a), Hex(0x4a3030), Hex(0x6e4a3e), Hex(0xff8a2a)},  // volcano
    {Hex(0x1c0f30), Hex(0x60307a), Hex(0x3a2a4e), Hex(0x574468), Hex(0xc070ff)},  // the void
}};

// Something in the sky that tells the stages apart: sun, hills, dusk sun, peaks, dunes, moon, volcano,
// a void moon.
void PaintSkyFeature(Canvas& c, int stage, float horizon, Color tint) {
  // The horizon passed in is the lower limit of the visible sky, just below the top of the stands,
  // not the line where the floor starts.
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  // The halo is four faint circles, from 2.4 r down to 1.35 r. They overlap, so the glow gets
  // stronger towards the core, which is painted last.
  auto glowDisc = [&](float x, float y, float r, Color core) {
    for (int i = 4; i >= 1; --i)
      c.Circle(x, y, r * (1 + 0.35f * static_cast<float>(i)), Paint::Solid(Alpha(core, 0.08f)));
    c.Circle(x, y, r, Paint::Solid(core));
  };
  switch (stage) {
    case 0:
      glowDisc(w * 0.78f, h * 0.07f, w * 0.07f, Hex(0xfff6c0));
      break;
    case 2:
      glowDisc(w * 0.3f, horizon * 0.62f, w * 0.13f, Hex(0xffd080));
      break;
    case 4:
      glowDisc(w * 0.5f, h * 0.06f, w * 0.09f, Hex(0xffffe0));
      break;
    case 5:
    case 7: {
      for (int i = 0; i < 40; ++i) {
        // One hash serves the whole star: the remainder by 1000 gives x, the bits from the tenth
        // up give y, and the remainder by 3 gives a radius of 0.6, 1.0 or 1.4.
        const uint32_t r = Hash(static_cast<uint32_t>(stage * 31), static_cast<uint32_t>(i));
        c.Circle(static_cast<float>(r % 1000) / 1000 * w,
                 static_cast<float>((r >> 10) % 1000) / 1000 * horizon * 0.55f,
                 0.6f + static_cast<float>(r % 3) * 0.4f, Paint::Solid(Alpha(Color::White(), 0.8f)));
      }
      glowDisc(w * 0.75f, h * 0.08f, w * 0.06f, stage == 5 ? Hex(0xf4f0dc) : Hex(0xe0a0ff));
      // A smaller disc in the night palette's skyTop colour, set up and to the left, covers most
      // of the moon and leaves a crescent on the right.
      if (stage == 5) c.Circle(w * 0.73f, h * 0.075f, w * 0.05f, Paint::Solid(Alpha(Hex(0x243a6b), 0.85f)));
      break;
    }
    default:
      break;
  }
  // Far land behind the stands: hills, peaks, dunes or a smoking volcano.
  const float base = horizon * 0.5f;
  // The outline starts and ends at the bottom corners, just outside the canvas. The first corner
  // takes index 0, so ridge point i is land[i + 1], which the snow caps rely on.
  std::vector<Vec2> land;
  land.push_back({-5, h});
  for (int i = 0; i <= 12; ++i) {
    const float x = w * static_cast<float>(i) / 12;
    const uint32_t r = Hash(static_cast<uint32_t>(stage + 5), static_cast<uint32_t>(i));
    // An ordinary rise is 1 to 4 percent of the height. On stage 3 odd points are stretched and
    // even ones flattened into a zigzag; on stage 6 points 5 and 6 share one height and form the
    // volcano's flat top.
    float rise = h * (0.01f + static_cast<float>(r % 100) / 100 * 0.03f);
    if (stage == 3) rise *= (i % 2 ? 2.4f : 0.6f);  // peaks
    if (stage == 6 && (i == 5 || i == 6)) rise = h * 0.09f;
    land.push_back({x, base - rise});
  }
  land.push_back({w + 5, h});
  // The land runs down behind the stands, which cover it from their top on.
  c.Polygon(land, Paint::Gradient(Shade(tint, -0.1f), Shade(tint, -0.6f)));
  if (stage == 3) {  // snow caps
    // Odd points are the raised ones on stage 3, so the caps step by two to stay on the summits.
    for (int i = 1; i <= 12; i += 2) {
      const float x = w * static_cast<float>(i) / 12;
      c.Circle(x, land[static_cast<size_t>(i) + 1].y + 3, w * 0.02f,
               Paint::Solid(Alpha(Color::White(), 0.9f)));
    }
  }
  if (stage == 6) {  // lava glow at the volcano's mouth and embers
    // The mouth sits midway between ridge points 5 and 6, at about 0.417 and 0.5 of the width, and
    // at their height of 0.09 h. Move these together.
    c.Ellipse(w * 0.46f, base - h * 0.09f, w * 0.06f, h * 0.012f, Paint::Solid(Hex(0xffa040)));
    for (int i = 0; i < 25; ++i) {
      const uint32_t r = Hash(91, static_cast<uint32_t>(i));
      c.Circle(static_cast<float>(r % 1000) / 1000 * w, static_cast<float>((r >> 10) % 1000) / 1000 * horizon,
               1.2f, Paint::Solid(Alpha(Hex(0xffb050), 0.8f)));
    }
  }
}

}  // namespace

// The stage indexes the palette unchecked, so it must lie from 0 to kStages - 1. A fight darkens
// the palette colours and adds banners and torches; the sun, moon and star colours stay as they
// are.
void PaintBackground(Canvas& c, int stage, bool fight) {
  const StagePalette& p = kStagePalettes[static_cast<size_t>(stage)];
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float darken = fight ? -0.22f : 0.0f;
  // The fighters stand at 56 % of the height: the floor starts a little above them.
  const float horizon = h * 0.47f;
  // Heights hang on the horizon: on a canvas 1000 high the floor starts at 470, the wall at 350
  // and the stands at 250.
  const float wallTop = horizon - h * 0.12f;
  const float standsTop = wallTop - h * 0.1f;
  c.FillGradient(Shade(p.skyTop, darken), Shade(p.skyBottom, darken));
  for (int i = 0; i < 5; ++i) {
    const uint32_t r = Hash(static_cast<uint32_t>(stage), static_cast<uint32_t>(i));
    const float x = static_cast<float>(r % 1000) / 1000.0f * w;
    const float y = h * (0.03f + 0.035f * static_cast<float>(i % 3));
    const Color cloud = Alpha(Shade(p.skyBottom, 0.5f + darken), 0.5f);
    c.Ellipse(x, y, w * 0.13f, h * 0.014f, Paint::Solid(cloud));
    c.Ellipse(x + w * 0.05f, y - h * 0.009f, w * 0.07f, h * 0.013f, Paint::Solid(cloud));
  }
  PaintSkyFeature(c, stage, standsTop + h * 0.03f, Shade(Mix(p.skyBottom, p.wall, 0.5f), darken));

  // The stands: tiers of spectators behind a stone rim.
  const Color wall = Shade(p.wall, darken);
  // Full-width bands run 10 past both sides, which keeps their ends out of view, and this one
  // reaches 2 below the wall's top so no gap shows between them.
  c.RoundRect(-10, standsTop, w + 10, wallTop + 2, 0,
              Paint::Gradient(Shade(wall, -0.35f), Shade(wall, -0.55f)));
  // Rows go from the back down to the front, with larger spectators each time, so nearer ones
  // overlap those behind.
  for (int row = 0; row < 4; ++row) {
    const float y = standsTop + h * 0.018f + static_cast<float>(row) * h * 0.022f;
    const float r = w * (0.016f + 0.002f * static_cast<float>(row));
    for (int i = 0; i < 26; ++i) {
      // The seed differs for each row. The hash moves a spectator by -2 to 2 pixels, and odd rows
      // are shifted by half a seat so heads do not line up in columns.
      const uint32_t hsh = Hash(static_cast<uint32_t>(stage * 100 + row), static_cast<uint32_t>(i));
      const float x =
          w * (static_cast<float>(i) + (row % 2 ? 0.5f : 0.0f)) / 25.0f + static_cast<float>(hsh % 5) - 2;
      // The mask keeps each channel's addend at 0x7f or less, so a channel ends between 0x40 and
      // 0xbf and never carries into its neighbour. Mixing in the wall colour then mutes the crowd.
      const Color shirt = Shade(Mix(Hex(0x404040 + (hsh & 0x7f7f7f)), wall, 0.45f), -0.15f + darken);
      c.Ellipse(x, y + r * 1.6f, r * 1.25f, r * 1.1f, Paint::Solid(shirt));
      c.Circle(x, y, r * 0.8f, Paint::Solid(Shade(Mix(Hex(0xe0b890), wall, 0.4f), -0.1f + darken)));
    }
    c.RoundRect(-10, y + r * 2.2f, w + 10, y + r * 2.2f + 2, 0,
                Paint::Solid(Alpha(Shade(wall, -0.6f), 0.6f)));
  }

  // The arena's wall: stone blocks, pillars and crenellations, with banners (and torches at night).
  c.RoundRect(-10, wallTop, w + 10, horizon + 4, 0, Paint::Gradient(Shade(wall, 0.12f), Shade(wall, -0.22f)));
  // Joints lie at one, two and three quarters of the wall's height. The upright seams rise from
  // each joint by one quarter, and the middle row is offset by half a block.
  for (int row = 0; row < 3; ++row) {
    const float y = wallTop + (horizon - wallTop) * (static_cast<float>(row) + 1) / 4;
    c.RoundRect(-10, y, w + 10, y + 1.2f, 0, Paint::Solid(Alpha(Shade(wall, -0.5f), 0.5f)));
    for (int i = 0; i < 8; ++i) {
      const float x = w * (static_cast<float>(i) + (row % 2 ? 0.5f : 0.0f)) / 7;
      c.RoundRect(x, y - (horizon - wallTop) / 4, x + 1.2f, y, 0,
                  Paint::Solid(Alpha(Shade(wall, -0.5f), 0.4f)));
    }
  }
  // Fourteen blocks over thirteen gaps put the first and last centres on the canvas edges, where
  // they are cut in half. The light strip painted afterwards covers their feet.
  for (int i = 0; i < 14; ++i) {
    const float x = w * static_cast<float>(i) / 13.0f;
    c.RoundRect(x - w * 0.024f, wallTop - h * 0.016f, x + w * 0.024f, wallTop + 2, 1.5f,
                Paint::Gradient(Shade(wall, 0.2f), Shade(wall, 0.0f)).Outlined(Alpha(kInk, 0.5f), 1));
  }
  c.RoundRect(-10, wallTop - 1, w + 10, wallTop + 3, 0, Paint::Solid(Shade(wall, 0.3f)));
  const int banners = fight ? 5 : 3;
  for (int i = 0; i < banners; ++i) {
    // Each banner is centred in an equal slot: five give 0.1, 0.3, 0.5, 0.7 and 0.9 of the width.
    // The raised middle point of the lower edge cuts the notch.
    const float x = w * (static_cast<float>(i) + 0.5f) / static_cast<float>(banners);
    const float top = wallTop + h * 0.008f, bottom = wallTop + h * 0.085f;
    const std::array<Vec2, 5> flag = {{{x - w * 0.038f, top},
                                       {x + w * 0.038f, top},
                                       {x + w * 0.038f, bottom},
                                       {x, bottom - h * 0.018f},
                                       {x - w * 0.038f, bottom}}};
    c.Polygon(flag, Lit(Shade(p.accent, darken), 1.5f));
    c.Circle(x, top + h * 0.03f, w * 0.016f, Paint::Solid(Alpha(Shade(p.accent, 0.6f), 0.9f)));
  }
  if (fight) {
    for (int i = 0; i < banners - 1; ++i) {
      // Torches stand on the borders between banner slots, at 0.2, 0.4, 0.6 and 0.8 of the width,
      // so they stay clear of the banners if the count changes.
      const float x = w * (static_cast<float>(i) + 1) / static_cast<float>(banners);
      const float y = wallTop + h * 0.04f;
      for (int g = 4; g >= 1; --g) {
        c.Circle(x, y - h * 0.01f, w * 0.02f * static_cast<float>(g),
                 Paint::Solid(Alpha(Hex(0xffa040), 0.07f)));
      }
      c.RoundRect(x - 2, y, x + 2, y + h * 0.03f, 1, Paint::Solid(Hex(0x4a3020)));
      c.Ellipse(x, y - h * 0.006f, w * 0.012f, h * 0.012f, Paint::Solid(Hex(0xffb040)));
      c.Ellipse(x, y - h * 0.003f, w * 0.006f, h * 0.006f, Paint::Solid(Hex(0xfff0a0)));
    }
  }

  // The floor: sand in perspective, with the ring the fighters stand in and a shadow under the wall.
  const Color floor = Shade(p.floor, darken);
  c.RoundRect(-10, horizon, w + 10, h + 10, 0, Paint::Gradient(Shade(floor, -0.18f), Shade(floor, 0.04f)));
  for (int i = 1; i < 8; ++i) {
    const float t = static_cast<float>(i) / 8;
    // Squaring t gives the perspective: the first line lies 1/64 of the way down the floor and the
    // seventh 49/64, so gaps widen towards the viewer.
    const float y = horizon + (h - horizon) * t * t;
    c.RoundRect(-10, y, w + 10, y + 1, 0, Paint::Solid(Alpha(Shade(floor, -0.35f), 0.25f)));
  }
  for (int i = -6; i <= 6; ++i) {
    // The lines are 0.07 w apart at the horizon and 0.35 w at the bottom, so they fan out from the
    // centre; the outer ones leave the canvas on the way.
    const float x0 = w * 0.5f + static_cast<float>(i) * w * 0.07f,
                x1 = w * 0.5f + static_cast<float>(i) * w * 0.35f;
    c.Capsule(x0, horizon, x1, h, 0.5f, Paint::Solid(Alpha(Shade(floor, -0.35f), 0.2f)));
  }
  c.RoundRect(-10, horizon, w + 10, horizon + h * 0.025f, 0,
              Paint::Gradient(Alpha(kInk, 0.4f), Alpha(kInk, 0)));
  c.Ellipse(w * 0.5f, h * 0.565f, w * 0.47f, h * 0.06f, Paint::Solid(Alpha(Shade(floor, 0.22f), 0.55f)));
  for (int i = 0; i < 50; ++i) {
    // The seed offset of 17 keeps the specks from repeating the hashes used for this stage's
    // clouds and ridge.
    const uint32_t r = Hash(static_cast<uint32_t>(stage + 17), static_cast<uint32_t>(i));
    const float x = static_cast<float>(r % 1000) / 1000.0f * w;
    const float y = horizon + static_cast<float>((r >> 10) % 1000) / 1000.0f * (h - horizon);
    c.Ellipse(x, y, 2.5f, 1.2f, Paint::Solid(Alpha(Shade(floor, -0.3f), 0.5f)));
  }
  // The floor darkens towards the bottom, under the buttons, and holds the eye on the fight.
  c.RoundRect(-10, h * 0.75f, w + 10, h + 10, 0, Paint::Gradient(Alpha(kInk, 0), Alpha(kInk, 0.35f)));
}

}  // namespace desktop
