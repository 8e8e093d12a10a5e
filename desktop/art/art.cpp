#include "desktop/art/art.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "desktop/art/canvas.h"
#include "engine/anim/animator.h"
#include "engine/content/content_directory.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_data.h"
#include "game/presentation/localization_manager.h"
#include "game/progression/item_manager.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;

constexpr int kRanks = 30;
constexpr int kRelics = 10;
constexpr int kStages = 8;
// Grounds are drawn 760 x 1340 design units; painted at 40 % and stretched smoothly, their soft
// gradients lose nothing and each takes a few milliseconds.
constexpr int kBackgroundWidth = 304, kBackgroundHeight = 536;
constexpr int kIconSize = 96;
// A fighter's sword, painted lying along +x with room above and below for the glow of the top ranks.
constexpr int kWeaponWidth = 192, kWeaponHeight = 80;

Color Hex(uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}
// Lighter towards white for f > 0, darker towards black for f < 0.
Color Shade(Color c, float f) {
  if (f >= 0) return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
  return {c.r * (1 + f), c.g * (1 + f), c.b * (1 + f), c.a};
}
Color Alpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const Color kInk = Hex(0x2a1e2e);  // every outline: a warm near-black, softer than pure black

// A shape lit from above: lighter at the top, darker at the bottom, with the common outline.
Paint Lit(Color c, float outline = 3) {
  return Paint::Gradient(Shade(c, 0.25f), Shade(c, -0.25f)).Outlined(kInk, outline);
}

// The rank colours when the catalogue cannot be read: a walk from grey through the rainbow to gold.
std::array<Color, kRanks> FallbackRankColors() {
  std::array<Color, kRanks> colors{};
  for (int i = 0; i < kRanks; ++i) {
    const float hue = static_cast<float>(i) / kRanks * 300.0f;
    const float h = hue / 60.0f;
    const float x = 1 - std::abs(std::fmod(h, 2.0f) - 1);
    Color c = h < 1   ? Color{1, x, 0}
              : h < 2 ? Color{x, 1, 0}
              : h < 3 ? Color{0, 1, x}
              : h < 4 ? Color{0, x, 1}
              : h < 5 ? Color{x, 0, 1}
                      : Color{1, 0, x};
    colors[static_cast<size_t>(i)] = Mix(c, Color::White(), 0.35f);
  }
  return colors;
}

// A stable pseudo-random number per (seed, salt), so every opponent always looks the same.
uint32_t Hash(uint32_t seed, uint32_t salt) {
  uint32_t h = seed * 2654435761u ^ (salt + 0x9e3779b9u + (seed << 6) + (seed >> 2));
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  return h;
}

// ---- Stage palettes: sky, wall and floor of the eight stages. ----

struct StagePalette {
  Color skyTop, skyBottom, wall, floor, accent;
};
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
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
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
        const uint32_t r = Hash(static_cast<uint32_t>(stage * 31), static_cast<uint32_t>(i));
        c.Circle(static_cast<float>(r % 1000) / 1000 * w,
                 static_cast<float>((r >> 10) % 1000) / 1000 * horizon * 0.55f,
                 0.6f + static_cast<float>(r % 3) * 0.4f, Paint::Solid(Alpha(Color::White(), 0.8f)));
      }
      glowDisc(w * 0.75f, h * 0.08f, w * 0.06f, stage == 5 ? Hex(0xf4f0dc) : Hex(0xe0a0ff));
      if (stage == 5) c.Circle(w * 0.73f, h * 0.075f, w * 0.05f, Paint::Solid(Alpha(Hex(0x243a6b), 0.85f)));
      break;
    }
    default:
      break;
  }
  // Far land behind the stands: hills, peaks, dunes or a smoking volcano.
  const float base = horizon * 0.5f;
  std::vector<Vec2> land;
  land.push_back({-5, h});
  for (int i = 0; i <= 12; ++i) {
    const float x = w * static_cast<float>(i) / 12;
    const uint32_t r = Hash(static_cast<uint32_t>(stage + 5), static_cast<uint32_t>(i));
    float rise = h * (0.01f + static_cast<float>(r % 100) / 100 * 0.03f);
    if (stage == 3) rise *= (i % 2 ? 2.4f : 0.6f);  // peaks
    if (stage == 6 && (i == 5 || i == 6)) rise = h * 0.09f;
    land.push_back({x, base - rise});
  }
  land.push_back({w + 5, h});
  // The land runs down behind the stands, which cover it from their top on.
  c.Polygon(land, Paint::Gradient(Shade(tint, -0.1f), Shade(tint, -0.6f)));
  if (stage == 3) {  // snow caps
    for (int i = 1; i <= 12; i += 2) {
      const float x = w * static_cast<float>(i) / 12;
      c.Circle(x, land[static_cast<size_t>(i) + 1].y + 3, w * 0.02f,
               Paint::Solid(Alpha(Color::White(), 0.9f)));
    }
  }
  if (stage == 6) {  // lava glow at the volcano's mouth and embers
    c.Ellipse(w * 0.46f, base - h * 0.09f, w * 0.06f, h * 0.012f, Paint::Solid(Hex(0xffa040)));
    for (int i = 0; i < 25; ++i) {
      const uint32_t r = Hash(91, static_cast<uint32_t>(i));
      c.Circle(static_cast<float>(r % 1000) / 1000 * w, static_cast<float>((r >> 10) % 1000) / 1000 * horizon,
               1.2f, Paint::Solid(Alpha(Hex(0xffb050), 0.8f)));
    }
  }
}

void PaintBackground(Canvas& c, int stage, bool fight) {
  const StagePalette& p = kStagePalettes[static_cast<size_t>(stage)];
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float darken = fight ? -0.22f : 0.0f;
  // The fighters stand at 56 % of the height: the floor starts a little above them.
  const float horizon = h * 0.47f;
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
  c.RoundRect(-10, standsTop, w + 10, wallTop + 2, 0,
              Paint::Gradient(Shade(wall, -0.35f), Shade(wall, -0.55f)));
  for (int row = 0; row < 4; ++row) {
    const float y = standsTop + h * 0.018f + static_cast<float>(row) * h * 0.022f;
    const float r = w * (0.016f + 0.002f * static_cast<float>(row));
    for (int i = 0; i < 26; ++i) {
      const uint32_t hsh = Hash(static_cast<uint32_t>(stage * 100 + row), static_cast<uint32_t>(i));
      const float x =
          w * (static_cast<float>(i) + (row % 2 ? 0.5f : 0.0f)) / 25.0f + static_cast<float>(hsh % 5) - 2;
      const Color shirt = Shade(Mix(Hex(0x404040 + (hsh & 0x7f7f7f)), wall, 0.45f), -0.15f + darken);
      c.Ellipse(x, y + r * 1.6f, r * 1.25f, r * 1.1f, Paint::Solid(shirt));
      c.Circle(x, y, r * 0.8f, Paint::Solid(Shade(Mix(Hex(0xe0b890), wall, 0.4f), -0.1f + darken)));
    }
    c.RoundRect(-10, y + r * 2.2f, w + 10, y + r * 2.2f + 2, 0,
                Paint::Solid(Alpha(Shade(wall, -0.6f), 0.6f)));
  }

  // The arena's wall: stone blocks, pillars and crenellations, with banners (and torches at night).
  c.RoundRect(-10, wallTop, w + 10, horizon + 4, 0, Paint::Gradient(Shade(wall, 0.12f), Shade(wall, -0.22f)));
  for (int row = 0; row < 3; ++row) {
    const float y = wallTop + (horizon - wallTop) * (static_cast<float>(row) + 1) / 4;
    c.RoundRect(-10, y, w + 10, y + 1.2f, 0, Paint::Solid(Alpha(Shade(wall, -0.5f), 0.5f)));
    for (int i = 0; i < 8; ++i) {
      const float x = w * (static_cast<float>(i) + (row % 2 ? 0.5f : 0.0f)) / 7;
      c.RoundRect(x, y - (horizon - wallTop) / 4, x + 1.2f, y, 0,
                  Paint::Solid(Alpha(Shade(wall, -0.5f), 0.4f)));
    }
  }
  for (int i = 0; i < 14; ++i) {
    const float x = w * static_cast<float>(i) / 13.0f;
    c.RoundRect(x - w * 0.024f, wallTop - h * 0.016f, x + w * 0.024f, wallTop + 2, 1.5f,
                Paint::Gradient(Shade(wall, 0.2f), Shade(wall, 0.0f)).Outlined(Alpha(kInk, 0.5f), 1));
  }
  c.RoundRect(-10, wallTop - 1, w + 10, wallTop + 3, 0, Paint::Solid(Shade(wall, 0.3f)));
  const int banners = fight ? 5 : 3;
  for (int i = 0; i < banners; ++i) {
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
    const float y = horizon + (h - horizon) * t * t;
    c.RoundRect(-10, y, w + 10, y + 1, 0, Paint::Solid(Alpha(Shade(floor, -0.35f), 0.25f)));
  }
  for (int i = -6; i <= 6; ++i) {
    const float x0 = w * 0.5f + static_cast<float>(i) * w * 0.07f,
                x1 = w * 0.5f + static_cast<float>(i) * w * 0.35f;
    c.Capsule(x0, horizon, x1, h, 0.5f, Paint::Solid(Alpha(Shade(floor, -0.35f), 0.2f)));
  }
  c.RoundRect(-10, horizon, w + 10, horizon + h * 0.025f, 0,
              Paint::Gradient(Alpha(kInk, 0.4f), Alpha(kInk, 0)));
  c.Ellipse(w * 0.5f, h * 0.565f, w * 0.47f, h * 0.06f, Paint::Solid(Alpha(Shade(floor, 0.22f), 0.55f)));
  for (int i = 0; i < 50; ++i) {
    const uint32_t r = Hash(static_cast<uint32_t>(stage + 17), static_cast<uint32_t>(i));
    const float x = static_cast<float>(r % 1000) / 1000.0f * w;
    const float y = horizon + static_cast<float>((r >> 10) % 1000) / 1000.0f * (h - horizon);
    c.Ellipse(x, y, 2.5f, 1.2f, Paint::Solid(Alpha(Shade(floor, -0.3f), 0.5f)));
  }
  // The floor darkens towards the bottom, under the buttons, and holds the eye on the fight.
  c.RoundRect(-10, h * 0.75f, w + 10, h + 10, 0, Paint::Gradient(Alpha(kInk, 0), Alpha(kInk, 0.35f)));
}

// ---- Items ----

void IconFrame(Canvas& c, Color background) {
  const float s = static_cast<float>(c.width());
  c.RoundRect(4, 4, s - 4, s - 4, s * 0.16f,
              Paint::Gradient(Shade(background, 0.3f), Shade(background, -0.2f)).Outlined(kInk, 3));
  c.RoundRect(10, 10, s - 10, s * 0.42f, s * 0.12f, Paint::Solid(Alpha(Color::White(), 0.18f)));
}

// Weapons and costumes come in six families of five ranks each (E-A, AA-RR, L-U, UU-OO, V-Y, YY-GG):
// the family sets the material and silhouette, the rank inside it adds length, trim and gems, so two
// ranks that share a frame colour still look apart.
const std::array<uint32_t, 5> kTierGems = {0x9aa4ae, 0x4aa0ff, 0x50d070, 0xff4a6a, 0xffd040};

struct BladeStyle {
  Color steel, guard, grip;
  float width;  // of the blade, relative to the weapon's size
  float wave;   // a flamberge's ripple
  float curve;  // a sabre's bend
  bool glow;
  Color glowColor;
};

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

void PaintSword(Canvas& c, int rank, float cx, float cy, float size, float angleDeg) {
  rank = std::clamp(rank, 0, kRanks - 1);
  const BladeStyle style = BladeOf(rank);
  const int tier = rank % 5;
  const float a = angleDeg * std::numbers::pi_v<float> / 180.0f;
  const Vec2 dir{std::cos(a), -std::sin(a)};
  const Vec2 side{-dir.y, dir.x};
  const float blade =
      size * (0.56f + 0.035f * static_cast<float>(tier) + 0.01f * static_cast<float>(rank / 5));
  const float width = size * style.width;
  const Vec2 base{cx - dir.x * size * 0.25f, cy - dir.y * size * 0.25f};
  // The blade's outline, sampled along its length: the edge ripples for a flamberge, bends for a sabre.
  constexpr int kSamples = 14;
  std::array<Vec2, 2 * kSamples + 1> outline{};
  for (int i = 0; i < kSamples; ++i) {
    const float u = static_cast<float>(i) / kSamples;
    float half = width * (u < 0.8f ? 1 - 0.25f * u : 0.8f * (1 - u) / 0.2f * 1.0f);
    half *= 1 + style.wave * std::sin(u * std::numbers::pi_v<float> * 7);
    const Vec2 centre = base + dir * (u * blade) + side * (style.curve * u * u * blade * 0.25f);
    outline[static_cast<size_t>(i)] = centre + side * half;
    outline[static_cast<size_t>(2 * kSamples - i)] = centre - side * half;
  }
  const Vec2 tip = base + dir * blade + side * (style.curve * blade * 0.25f);
  outline[kSamples] = tip;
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
  c.Capsule(base.x, base.y, fullerEnd.x, fullerEnd.y, std::max(1.0f, width * 0.22f),
            Paint::Solid(Alpha(Color::White(), 0.55f)));
  // Guard, grip and pommel by family.
  const float guardHalf = width * (2.4f + 0.15f * static_cast<float>(tier));
  const Vec2 g0 = base + side * guardHalf, g1 = base - side * guardHalf;
  switch (rank / 5) {
    case 2: {  // a crescent guard curving towards the blade
      const std::array<Vec2, 4> crescent = {{g0 + dir * (width * 1.2f), base - dir * (width * 0.5f),
                                             g1 + dir * (width * 1.2f), base + dir * (width * 0.5f)}};
      c.Polygon(crescent, Lit(style.guard, 2.5f));
      break;
    }
    case 3:
    case 5: {  // wings swept back towards the hand
      for (const Vec2 end : {g0, g1}) {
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
  for (int wrap = 1; wrap <= 3; ++wrap) {
    const Vec2 w = base - dir * (size * 0.04f * static_cast<float>(wrap));
    c.Capsule(w.x + side.x * width * 0.45f, w.y + side.y * width * 0.45f, w.x - side.x * width * 0.45f,
              w.y - side.y * width * 0.45f, 0.8f, Paint::Solid(Alpha(kInk, 0.5f)));
  }
  c.Circle(pommel.x, pommel.y, width * (0.65f + 0.05f * static_cast<float>(tier)), Lit(style.guard, 2.5f));
  if (tier >= 2 || rank >= 5) {
    const Color gem = Hex(kTierGems[static_cast<size_t>(tier)]);
    c.Circle(base.x, base.y, width * 0.5f, Lit(gem, 1.5f));
    c.Circle(base.x - width * 0.15f, base.y - width * 0.15f, width * 0.15f,
             Paint::Solid(Alpha(Color::White(), 0.7f)));
  }
}

// What a costume rank is made of: the main material, its trim and a gem colour.
struct CostumeStyle {
  Color main, trim, gem;
};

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
  const int family = std::clamp(rank, 0, kRanks - 1) / 5, tier = std::clamp(rank, 0, kRanks - 1) % 5;
  auto at = [&](float fx, float fy) { return Vec2{x + fx * w, y + fy * h}; };
  if (sleeves) {
    const std::array<Vec2, 10> tunic = {{at(0.22f, 0.06f), at(0.4f, 0), at(0.6f, 0), at(0.78f, 0.06f),
                                         at(1, 0.42f), at(0.84f, 0.5f), at(0.8f, 1), at(0.2f, 1),
                                         at(0.16f, 0.5f), at(0, 0.42f)}};
    c.Polygon(tunic, Lit(style.main, 3));
  } else {
    c.RoundRect(x, y, x + w, y + h, w * 0.32f, Lit(style.main, 3));
  }
  // Material detail.
  if (family == 2) {  // chain links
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
  c.RoundRect(at(0.44f, 0.6f).x, at(0.44f, 0.6f).y, at(0.56f, 0.74f).x, at(0.56f, 0.74f).y, 2,
              Lit(Hex(0xf0c040), 1.5f));
  if (tier >= 2 || family >= 3) {  // pauldrons
    const float r = w * (0.1f + 0.015f * static_cast<float>(tier));
    for (float fx : {0.2f, 0.8f}) {
      c.Ellipse(at(fx, 0.08f).x, at(fx, 0.08f).y, r * 1.2f, r * 0.8f,
                Lit(family >= 4 ? Hex(0xf0c850) : Mix(Hex(0xb8c0c8), rankColor, 0.3f), 2));
    }
  }
  if (tier >= 3) c.Circle(at(0.5f, 0.3f).x, at(0.5f, 0.3f).y, w * 0.055f, Lit(style.gem, 2));
}

const std::array<uint32_t, kRelics> kRelicHues = {0xe04848, 0xf09030, 0xf0d040, 0x60c050, 0x40b0c0,
                                                  0x4070e0, 0x9050e0, 0xe060b0, 0xa0a0b0, 0xffd700};

void PaintRelic(Canvas& c, int relic) {
  const float s = static_cast<float>(c.width());
  const Color hue = Hex(kRelicHues[static_cast<size_t>(relic)]);
  IconFrame(c, Mix(hue, Hex(0x3a3050), 0.6f));
  // Each relic its own silhouette: rings, amulets, orbs and crystals, by number.
  switch (relic % 5) {
    case 0:
      c.Ring(s * 0.5f, s * 0.55f, s * 0.16f, s * 0.26f, Lit(Hex(0xf0c040), 3));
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
  c.Polygon(std::array<Vec2, 3>{{{s * 0.25f, s * 0.24f}, {s * 0.5f, s * 0.42f}, {s * 0.1f, s * 0.42f}}},
            Paint::Solid(Alpha(Color::White(), 0.45f)));
  c.Polygon(std::array<Vec2, 3>{{{s * 0.5f, s * 0.42f}, {s * 0.9f, s * 0.42f}, {s * 0.5f, s * 0.86f}}},
            Paint::Solid(Alpha(kInk, 0.2f)));
}

void PaintTreasureChest(Canvas& c) {
  const float s = static_cast<float>(c.width());
  c.RoundRect(s * 0.12f, s * 0.42f, s * 0.88f, s * 0.84f, 6, Lit(Hex(0x9a5a28), 3));
  c.RoundRect(s * 0.12f, s * 0.24f, s * 0.88f, s * 0.46f, s * 0.12f, Lit(Hex(0xb86e30), 3));
  c.RoundRect(s * 0.12f, s * 0.4f, s * 0.88f, s * 0.48f, 2, Lit(Hex(0xf0c040), 2));
  c.RoundRect(s * 0.43f, s * 0.38f, s * 0.57f, s * 0.58f, 3, Lit(Hex(0xffd860), 2));
}

// ---- UI pieces ----

void PaintButton(Canvas& c, Color base) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float r = std::min(w, h) * 0.3f;
  c.RoundRect(3, 6, w - 3, h - 2, r, Paint::Solid(Shade(base, -0.45f)).Outlined(kInk, 3));
  c.RoundRect(3, 3, w - 3, h - 8, r,
              Paint::Gradient(Shade(base, 0.3f), Shade(base, -0.1f)).Outlined(kInk, 3));
  c.RoundRect(w * 0.08f, 8, w * 0.92f, h * 0.42f, r * 0.7f, Paint::Solid(Alpha(Color::White(), 0.25f)));
}

void PaintPanel(Canvas& c, Color base, Color edge) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float r = std::min(w, h) * 0.08f + 6;
  c.RoundRect(3, 3, w - 3, h - 3, r,
              Paint::Gradient(Shade(base, 0.08f), Shade(base, -0.08f)).Outlined(kInk, 3));
  c.RoundRect(9, 9, w - 9, h - 9, r - 5, Paint::Solid(Color::Clear()).Outlined(edge, 2));
}

void PaintBar(Canvas& c, Color top, Color bottom) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.RoundRect(0, 0, w, h, h * 0.35f, Paint::Gradient(top, bottom));
  c.RoundRect(3, 2, w - 3, h * 0.4f, h * 0.2f, Paint::Solid(Alpha(Color::White(), 0.3f)));
}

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
  c.Ring(cx, cy - size * 0.2f, size * 0.18f, size * 0.28f, Lit(Hex(0xb0b8c0), 2.5f));
  c.RoundRect(cx - size * 0.38f, cy - size * 0.12f, cx + size * 0.38f, cy + size * 0.42f, size * 0.08f,
              Lit(Hex(0xf0b030), 3));
  c.Circle(cx, cy + size * 0.1f, size * 0.07f, Paint::Solid(kInk));
  c.Capsule(cx, cy + size * 0.1f, cx, cy + size * 0.26f, size * 0.035f, Paint::Solid(kInk));
}

void PaintBlood(Canvas& c, int variant) {
  const float s = static_cast<float>(c.width());
  const Color blood = Hex(0xb01020, 0.9f);
  c.Circle(s / 2, s / 2, s * (0.22f + 0.03f * static_cast<float>(variant)), Paint::Solid(blood));
  for (int i = 0; i < 6 + variant * 2; ++i) {
    const uint32_t r = Hash(static_cast<uint32_t>(variant + 99), static_cast<uint32_t>(i));
    const float a = static_cast<float>(r % 628) / 100.0f;
    const float d = s * (0.25f + static_cast<float>((r >> 10) % 20) / 100.0f);
    c.Circle(s / 2 + std::cos(a) * d, s / 2 + std::sin(a) * d, s * 0.04f + static_cast<float>(r % 5),
             Paint::Solid(blood));
  }
}

void PaintSpark(Canvas& c, Color hue) {
  const float s = static_cast<float>(c.width());
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
    const float len = i % 2 == 0 ? s * 0.46f : s * 0.3f;
    c.Capsule(s / 2, s / 2, s / 2 + std::cos(a) * len, s / 2 + std::sin(a) * len, s * 0.035f,
              Paint::Solid(Alpha(hue, 0.9f)));
  }
  c.Circle(s / 2, s / 2, s * 0.16f, Paint::Solid(Alpha(Shade(hue, 0.6f), 0.95f)));
}

// A flame rising from (x, bottom): a round body with tongues licking up, `r` the radius of its belly.
void PaintFlame(Canvas& c, float x, float bottom, float r, Color outer, Color inner) {
  std::vector<Vec2> flame;
  constexpr int kSteps = 48;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps * 2 * std::numbers::pi_v<float>;
    // A circle below, pulled up into tongues above: the higher a point, the more it is stretched.
    const float cx = std::sin(t), cy = -std::cos(t);  // from the top, clockwise
    const float up = std::max(0.0f, -cy);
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
  for (float x : {w * 0.25f, w * 0.75f}) {
    c.Circle(x, h * 0.78f, h * 0.17f, Lit(Hex(0x8a5a2b), 4));
    c.Circle(x, h * 0.78f, h * 0.06f, Lit(Hex(0xf0c040), 2));
  }
}

// How a roster entry looks, the same on its portrait and in the arena: skin from the roster (the hand
// colours of the classic entries), the rest chosen once per entry.
struct Appearance {
  Color skin, cloth, hair;
  int hairStyle;  // 0 short, 1 helmet, 2 bald, 3 spiky
  bool beard;
};

Appearance AppearanceOf(int entry) {
  const uint32_t seed = static_cast<uint32_t>(std::max(0, entry));
  Appearance a;
  a.skin = Mix(Hex(0xf6d2b0), Hex(0x8a5a3a), static_cast<float>(Hash(seed, 1) % 100) / 100.0f);
  const game::OpponentData* roster = game::OpponentData::instance;
  if (roster != nullptr && entry >= 0 && entry < game::OpponentManager::kFirstTierEntry &&
      static_cast<size_t>(entry) < roster->OpponentSkinColor.size()) {
    const Color listed = roster->OpponentSkinColor[static_cast<size_t>(entry)];
    if (listed != Color{}) a.skin = listed;  // an unset colour keeps the chosen one
  }
  a.cloth = Hex(0x404040 + (Hash(seed, 2) & 0x9f9f9f));
  a.hair = Mix(Hex(0x2a1a10), Hex(0xe0c070), static_cast<float>(Hash(seed, 3) % 100) / 100.0f);
  a.hairStyle = static_cast<int>(Hash(seed, 4) % 4);
  a.beard = Hash(seed, 5) % 3 == 0;
  return a;
}

void PaintPortrait(Canvas& c, int entry, const Appearance& a) {
  const float s = static_cast<float>(c.width());
  c.RoundRect(3, 3, s - 3, s - 3, s * 0.14f,
              Paint::Gradient(Shade(a.cloth, 0.55f), Shade(a.cloth, 0.2f)).Outlined(kInk, 3));
  c.Ellipse(s * 0.5f, s * 0.98f, s * 0.36f, s * 0.2f, Lit(a.cloth, 3));
  c.Circle(s * 0.5f, s * 0.5f, s * 0.27f, Lit(a.skin, 3));
  if (a.beard) {
    const std::array<Vec2, 6> beard = {{{s * 0.26f, s * 0.55f},
                                        {s * 0.74f, s * 0.55f},
                                        {s * 0.68f, s * 0.72f},
                                        {s * 0.5f, s * 0.8f},
                                        {s * 0.32f, s * 0.72f},
                                        {s * 0.26f, s * 0.55f}}};
    c.Polygon(beard, Lit(a.hair, 2.5f));
  }
  switch (a.hairStyle) {
    case 1:
      c.RoundRect(s * 0.22f, s * 0.2f, s * 0.78f, s * 0.44f, s * 0.14f, Lit(Hex(0xa8b0b8), 3));
      c.RoundRect(s * 0.47f, s * 0.12f, s * 0.53f, s * 0.24f, 2, Lit(Hex(0xe04040), 2));
      break;
    case 2:
      c.Ellipse(s * 0.42f, s * 0.32f, s * 0.07f, s * 0.035f, Paint::Solid(Alpha(Color::White(), 0.5f)));
      break;
    case 3: {
      std::array<Vec2, 9> spikes{};
      for (size_t i = 0; i < spikes.size(); ++i) {
        spikes[i] = {s * (0.22f + 0.56f * static_cast<float>(i) / 8), s * (i % 2 == 0 ? 0.38f : 0.16f)};
      }
      c.Polygon(spikes, Lit(a.hair, 2.5f));
      break;
    }
    default:
      c.Ellipse(s * 0.5f, s * 0.3f, s * 0.26f, s * 0.12f, Lit(a.hair, 3));
      break;
  }
  // The monsters of the fourth stage glare in red.
  const bool monster = entry >= 30 && entry < 40;
  const float eye = s * 0.035f;
  c.Circle(s * 0.42f, s * 0.52f, eye, Paint::Solid(monster ? Hex(0xff3030) : kInk));
  c.Circle(s * 0.58f, s * 0.52f, eye, Paint::Solid(monster ? Hex(0xff3030) : kInk));
  if (entry % 3 == 0 || monster) {
    c.Capsule(s * 0.38f, s * 0.46f, s * 0.46f, s * 0.48f, 2, Paint::Solid(kInk));
    c.Capsule(s * 0.54f, s * 0.48f, s * 0.62f, s * 0.46f, 2, Paint::Solid(kInk));
  }
  c.Capsule(s * 0.45f, s * 0.63f, s * 0.55f, s * 0.63f, 2, Paint::Solid(kInk));
}

// The game's name as the localization table writes it in Korean, English and Japanese.
std::array<std::string, 3> TitleTexts() {
  std::array<std::string, 3> titles = {"The Arenhold", "The Arenhold", "The Arenhold"};
  const engine::ContentFile file = engine::ReadContentFile(game::LocalizationManager::kResource);
  if (!file.text) return titles;
  game::LocalizationTable table;
  game::LocalizationManager::Parse(*file.text, table);
  if (auto it = table.find(std::string_view("the_arenhold")); it != table.end()) {
    for (size_t i = 0; i < titles.size(); ++i) {
      if (!it->second.texts[i].empty()) titles[i] = it->second.texts[i];
    }
  }
  return titles;
}

// A font file by family name, found through fontconfig; empty when there is none.
std::pair<std::string, int> FindFont(const char* pattern) {
  std::pair<std::string, int> found{"", 0};
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (query == nullptr) return found;
  FcConfigSubstitute(nullptr, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, query, &result)) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      found.first = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.second = index;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(query);
  return found;
}

// The title logo: a ribbon with crossed swords behind the name in gold, outlined in ink.
void PaintLogo(Canvas& c, const std::string& title, const char* family) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  PaintSword(c, 17, w * 0.5f, h * 0.58f, h * 0.82f, 35);
  PaintSword(c, 17, w * 0.5f, h * 0.58f, h * 0.82f, 145);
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

  const bool started = TTF_WasInit() == 0;
  if (started && TTF_Init() != 0) return;
  const auto [file, index] = FindFont(family);
  // The largest size, up to 72 px, at which the name fits the ribbon: measured once at 64 px, since
  // opening a large font file again for every size tried would cost more than all the other pictures.
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFontIndex(file.c_str(), 64, index);
  int tw = 0, th = 0;
  if (font != nullptr && TTF_SizeUTF8(font, title.c_str(), &tw, &th) == 0 && tw > 0) {
    const int size = std::clamp(static_cast<int>(64 * w * 0.72f / static_cast<float>(tw)), 16, 72);
    if (size != 64) {
      TTF_CloseFont(font);
      font = TTF_OpenFontIndex(file.c_str(), size, index);
    }
  }
  if (font == nullptr) {
    engine::Log::Warning("art: no font for the title logo ({})", family);
  } else {
    const SDL_Color white{255, 255, 255, 255};
    TTF_SetFontOutline(font, 5);
    SDL_Surface* outline = TTF_RenderUTF8_Blended(font, title.c_str(), white);
    TTF_SetFontOutline(font, 0);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, title.c_str(), white);
    if (outline != nullptr && text != nullptr) {
      const float x = (w - static_cast<float>(outline->w)) / 2, y = (h - static_cast<float>(outline->h)) / 2;
      c.Mask(outline, x, y + 3, Paint::Solid(Alpha(kInk, 0.5f)));
      c.Mask(outline, x, y, Paint::Solid(kInk));
      c.Mask(text, x + 5, y + 5, Paint::Gradient(Hex(0xfff2b0), Hex(0xf0a020)));
    }
    SDL_FreeSurface(outline);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
  }
  if (started) TTF_Quit();
}

}  // namespace

// What a fighter wears and how it looks, gathered from the game's managers each frame.
struct Art::Look {
  Color skin = Hex(0xf1c9a5);
  Color cloth = Hex(0x4a78c8);
  Color hair = Hex(0x5a3a22);
  Color tint = Color::White();  // the evil tiers' tint over everything but the face
  int costume = -1;             // a costume rank's torso, or -1 for a plain one in `cloth`
  int weapon = 0;               // -1: bare-handed
  int face = 0;
  int sweat = 0;
  int hairStyle = 0;  // as Appearance
  bool beard = false;
  bool aura = false;
  Color auraColor = Color::White();
};

Art::Art(SDL_Renderer* renderer) : renderer_(renderer) {
  std::string error;
  if (auto catalogue = game::ItemManager::Catalogue::Load(error)) {
    rankColors_ = catalogue->rankColors;
  } else {
    engine::Log::Warning("art: the item catalogue cannot be read ({}); ranks take built-in colours", error);
    rankColors_ = FallbackRankColors();
  }
  PaintSprites();
  PaintFighterParts();
}

Art::~Art() = default;

void Art::Add(std::string id, SDL_Texture* texture) {
  if (texture != nullptr) sprites_[std::move(id)] = Texture(texture);
}

SDL_Texture* Art::Sprite(std::string_view id) {
  if (id.empty()) return nullptr;
  const std::string key(id);
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second.get();
  if (auto it = painters_.find(key); it != painters_.end()) {
    Canvas canvas(it->second.width, it->second.height);
    it->second.paint(canvas);
    painters_.erase(it);
    Add(key, canvas.ToTexture(renderer_));
    if (auto done = sprites_.find(key); done != sprites_.end()) return done->second.get();
    return nullptr;
  }
  if (warned_.insert(key).second) engine::Log::Warning("art: no sprite \"{}\"", key);
  return nullptr;
}

std::vector<std::string> Art::SpriteIds() const {
  std::vector<std::string> ids;
  ids.reserve(sprites_.size());
  for (const auto& [id, texture] : sprites_) ids.push_back(id);
  for (const auto& [id, painter] : painters_) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

void Art::PaintSprites() {
  // The pictures of the first screens are painted now; the big families (the other stages' grounds,
  // portraits, item icons) when first asked for, a millisecond or two each, so start-up stays short.
  auto paint = [this](std::string id, int w, int h, std::function<void(Canvas&)> painter, bool now = true) {
    if (now) {
      Canvas canvas(w, h);
      painter(canvas);
      Add(std::move(id), canvas.ToTexture(renderer_));
    } else {
      painters_[std::move(id)] = Painter{w, h, std::move(painter)};
    }
  };
  constexpr bool kLater = false;

  for (int stage = 0; stage < kStages; ++stage) {
    paint(
        "bg/training/" + std::to_string(stage), kBackgroundWidth, kBackgroundHeight,
        [=](Canvas& c) { PaintBackground(c, stage, false); }, stage == 0);
    paint(
        "bg/fight/" + std::to_string(stage), kBackgroundWidth, kBackgroundHeight,
        [=](Canvas& c) { PaintBackground(c, stage, true); }, kLater);
  }
  paint("title/background", kBackgroundWidth, kBackgroundHeight,
        [](Canvas& c) { PaintBackground(c, 2, false); });

  for (int rank = 0; rank < kRanks; ++rank) {
    const Color color = rankColors_[static_cast<size_t>(rank)];
    paint(
        "icon/weapon/" + std::to_string(rank), kIconSize, kIconSize,
        [=](Canvas& c) {
          IconFrame(c, color);
          PaintSword(c, rank, 52, 48, 90, 45);
        },
        kLater);
    paint(
        "icon/costume/" + std::to_string(rank), kIconSize, kIconSize,
        [=](Canvas& c) {
          IconFrame(c, color);
          PaintChest(c, rank, color, kIconSize * 0.2f, kIconSize * 0.22f, kIconSize * 0.6f, kIconSize * 0.6f,
                     true);
        },
        kLater);
  }
  for (int relic = 0; relic < kRelics; ++relic) {
    paint(
        "icon/relic/" + std::to_string(relic), kIconSize, kIconSize, [=](Canvas& c) { PaintRelic(c, relic); },
        kLater);
  }
  paint("icon/gold", 64, 64, PaintCoin);
  paint("icon/gem", 64, 64, [](Canvas& c) { PaintGem(c, Hex(0x40c8f0)); });
  paint("icon/exp", 64, 64, [](Canvas& c) {
    c.Circle(32, 32, 26, Lit(Hex(0x60e070), 3));
    c.Circle(25, 24, 8, Paint::Solid(Alpha(Color::White(), 0.6f)));
  });
  paint("icon/chest", 96, 96, PaintTreasureChest);

  // Buttons in the roles the screens give them.
  paint("button/blue", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x3d8fe0)); });
  paint("button/grey", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x9098a0)); });
  paint("button/yellow", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); });
  paint("button/fight", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0xe0483a)); });
  paint("button/give_up", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x7a6a80)); });
  paint("button/gold_mode", 96, 96, [](Canvas& c) {
    PaintButton(c, Hex(0xf2c230));
    for (int i = 2; i >= 0; --i) {  // a stack of coins
      const float y = 56 - 9.0f * static_cast<float>(i);
      c.Ellipse(48, y, 24, 10, Lit(Hex(0xffc830), 2.5f));
      c.Ellipse(48, y - 2, 16, 5, Paint::Solid(Alpha(Hex(0xfff0a0), 0.7f)));
    }
  });
  paint("button/attack", 240, 128, [](Canvas& c) {
    PaintButton(c, Hex(0xe05040));
    PaintSword(c, 7, 124, 66, 170, 28);
  });
  paint("button/parry", 240, 128, [](Canvas& c) {
    PaintButton(c, Hex(0x3d8fe0));
    PaintShieldGlyph(c, 120, 60, 80);
  });
  paint("button/disable_layer", 240, 128,
        [](Canvas& c) { c.RoundRect(3, 3, 237, 120, 36, Paint::Solid(Color::Black())); });
  paint("button/options", 80, 80, [](Canvas& c) {
    PaintButton(c, Hex(0x9098a0));
    c.Ring(40, 37, 9, 20, Paint::Solid(Hex(0xf4f4f4)).Outlined(kInk, 2));
  });
  paint("button/close", 80, 80, [](Canvas& c) {
    PaintButton(c, Hex(0xe0483a));
    c.Capsule(26, 23, 54, 51, 5, Paint::Solid(Color::White()));
    c.Capsule(54, 23, 26, 51, 5, Paint::Solid(Color::White()));
  });

  // HUD: panels, bars (fills are plain shapes the renderer crops), tabs, toggles.
  paint("hud/panel", 240, 300, [](Canvas& c) { PaintPanel(c, Hex(0xf6ead2), Hex(0xc8a060)); });
  paint("hud/dialog", 240, 160, [](Canvas& c) { PaintPanel(c, Hex(0xfaf2e0), Hex(0xd0a860)); });
  paint("hud/toast", 240, 64, [](Canvas& c) {
    c.RoundRect(2, 2, 238, 62, 28, Paint::Solid(Alpha(Hex(0x201828), 0.82f)).Outlined(Hex(0xf0c040), 2));
  });
  paint("hud/bar_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0xffa040), Hex(0xe06010)); });
  paint("hud/hp_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0xff6060), Hex(0xc81e28)); });
  paint("hud/stamina_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0xb8f060), Hex(0x5aa820)); });
  paint("hud/exp_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0x70d0ff), Hex(0x2a78d0)); });
  paint("hud/gold_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0xffe070), Hex(0xd89a10)); });
  paint("hud/bar_white", 128, 24,
        [](Canvas& c) { c.RoundRect(0, 0, 128, 24, 8, Paint::Solid(Color::White())); });
  paint("hud/slider", 192, 32, [](Canvas& c) {
    c.RoundRect(2, 6, 190, 26, 10, Paint::Gradient(Hex(0x5a4a40), Hex(0x7a6a5a)).Outlined(kInk, 2));
  });
  paint("hud/toggle", 96, 48, [](Canvas& c) {
    c.RoundRect(2, 2, 94, 46, 22, Paint::Gradient(Hex(0x6ad06a), Hex(0x3a9a3a)).Outlined(kInk, 2.5f));
    c.Circle(70, 24, 17, Lit(Hex(0xf8f8f8), 2));
  });
  paint("hud/bottom_button", 128, 96, [](Canvas& c) { PaintButton(c, Hex(0x6a5a78)); });
  paint("hud/bottom_button_selected", 128, 96, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); });
  paint("hud/lock", 64, 64, [](Canvas& c) { PaintLock(c, 32, 32, 56); });

  // The upgrade rows and the opponent list.
  paint("upgrade/row", 340, 60, [](Canvas& c) { PaintPanel(c, Hex(0xf3e4c6), Hex(0xc8a060)); });
  paint("upgrade/lock", 340, 60, [](Canvas& c) {
    c.RoundRect(2, 2, 338, 58, 12, Paint::Solid(Alpha(Hex(0x201828), 0.75f)));
    PaintLock(c, 170, 30, 44);
  });
  paint("opponent/row", 340, 42, [](Canvas& c) { PaintPanel(c, Hex(0xf3e4c6), Hex(0xc8a060)); });
  paint("opponent/lock", 340, 42, [](Canvas& c) {
    c.RoundRect(2, 2, 338, 40, 10, Paint::Solid(Alpha(Hex(0x201828), 0.75f)));
    PaintLock(c, 170, 21, 32);
  });
  paint("opponent/select_button", 150, 64, [](Canvas& c) { PaintButton(c, Hex(0x3d8fe0)); });
  paint("opponent/tab_selected", 100, 60, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); });
  paint("opponent/tab_unselected", 100, 60, [](Canvas& c) { PaintButton(c, Hex(0x8a7a90)); });
  paint("opponent/unlock_marker", 60, 60, [](Canvas& c) {
    c.Circle(30, 30, 25, Lit(Hex(0xe0483a), 3));
    c.RoundRect(26, 14, 34, 36, 3, Paint::Solid(Color::White()));
    c.Circle(30, 44, 4.5f, Paint::Solid(Color::White()));
  });
  for (int entry = 0; entry < game::OpponentData::kClassicOpponentLimit; ++entry) {
    // Painted when first shown, by which time the roster (and its skin colours) is loaded.
    paint(
        "opponent/portrait/" + std::to_string(entry), kIconSize, kIconSize,
        [entry](Canvas& c) { PaintPortrait(c, entry, AppearanceOf(entry)); }, kLater);
  }

  // The fight's effects.
  for (int i = 0; i < 3; ++i) {
    paint("fight/blood/" + std::to_string(i), 64, 64, [&](Canvas& c) { PaintBlood(c, i); });
  }
  const std::array<uint32_t, 4> sparkTiers = {0xfff2a0, 0x80d8ff, 0xff9040, 0xff50d0};
  for (size_t i = 0; i < sparkTiers.size(); ++i) {
    paint("fight/spark/" + std::to_string(i), 96, 96, [&](Canvas& c) { PaintSpark(c, Hex(sparkTiers[i])); });
  }
  paint("fight/golden_carriage", 192, 160, PaintCarriage);
  paint("fight/exclamation", 48, 96, [](Canvas& c) {
    c.RoundRect(14, 6, 34, 64, 10, Lit(Hex(0xffd030), 3));
    c.Circle(24, 80, 10, Lit(Hex(0xffd030), 3));
  });
  paint("fight/radial_gauge", 128, 128,
        [](Canvas& c) { c.Circle(64, 64, 60, Paint::Gradient(Hex(0xffe070), Hex(0xff7020))); });
  paint("fight/vertical_gauge", 32, 128,
        [](Canvas& c) { c.RoundRect(0, 0, 32, 128, 10, Paint::Gradient(Hex(0xffe070), Hex(0xff5020))); });
  for (int i = 0; i < 2; ++i) {
    // The fever's flame; its second frame is the white flash it blinks with.
    paint("fever/banner_" + std::to_string(i), 128, 128, [&](Canvas& c) {
      const bool flash = i == 1;
      PaintFlame(c, 64, 124, 34, flash ? Color::White() : Hex(0xe8401a),
                 flash ? Color::White() : Hex(0xffb020));
      PaintFlame(c, 64, 120, 21, flash ? Color::White() : Hex(0xffc030),
                 flash ? Color::White() : Hex(0xfff0a0));
    });
  }
  paint("tutorial/pointer", 64, 64, [](Canvas& c) {
    const std::array<Vec2, 7> hand = {{{20, 4}, {32, 4}, {32, 30}, {56, 34}, {52, 60}, {20, 60}, {14, 36}}};
    c.Polygon(hand, Lit(Hex(0xfff4e0), 3));
  });
  // The title in the three languages the logo is drawn for; the others show the title as text.
  const std::array<std::string, 3> titles = TitleTexts();
  const std::array<const char*, 3> logos = {"title/logo_kr", "title/logo_en", "title/logo_jp"};
  const std::array<const char*, 3> families = {"Noto Serif CJK KR:bold", "DejaVu Serif:bold",
                                               "Noto Serif CJK JP:bold"};
  for (size_t i = 0; i < logos.size(); ++i) {
    paint(
        logos[i], 512, 200,
        [title = titles[i], family = families[i]](Canvas& c) { PaintLogo(c, title, family); }, kLater);
  }
}

void Art::PaintFighterParts() {
  auto texture = [this](int w, int h, auto&& painter) {
    Canvas canvas(w, h);
    painter(canvas);
    return Texture(canvas.ToTexture(renderer_));
  };
  // White parts take their colour from the texture's colour modulation.
  limb_ = texture(96, 32, [](Canvas& c) { c.Capsule(16, 16, 80, 16, 13, Lit(Color::White(), 3)); });
  torso_ = texture(96, 128, [](Canvas& c) { c.RoundRect(6, 6, 90, 122, 30, Lit(Color::White(), 3)); });
  head_ = texture(112, 112, [](Canvas& c) { c.Circle(56, 56, 50, Lit(Color::White(), 3)); });
  hand_ = texture(32, 32, [](Canvas& c) { c.Circle(16, 16, 13, Lit(Color::White(), 2.5f)); });
  boot_ = texture(64, 40, [](Canvas& c) { c.RoundRect(4, 6, 60, 34, 12, Lit(Color::White(), 3)); });
  hair_ = texture(112, 64, [](Canvas& c) { c.Ellipse(56, 36, 52, 26, Lit(Color::White(), 3)); });
  helmet_ = texture(112, 80, [](Canvas& c) {
    c.RoundRect(4, 8, 108, 70, 36, Lit(Hex(0xd0d8e0), 3));
    c.RoundRect(48, 2, 64, 30, 6, Lit(Hex(0xe04040), 2));
  });
  beard_ = texture(96, 64, [](Canvas& c) {
    const std::array<Vec2, 7> beard = {{{4, 6}, {92, 6}, {88, 30}, {66, 56}, {48, 62}, {30, 56}, {8, 30}}};
    c.Polygon(beard, Lit(Color::White(), 3));
    c.Ellipse(52, 16, 18, 7, Paint::Solid(Alpha(kInk, 0.5f)));  // the mouth shows through
  });
  spikes_ = texture(112, 56, [](Canvas& c) {
    std::array<Vec2, 11> spikes{};
    for (size_t i = 0; i < spikes.size(); ++i) {
      const float x = 6 + 100.0f * static_cast<float>(i) / 10;
      spikes[i] = {x, i % 2 == 0 ? 50.0f : 6.0f + 4.0f * static_cast<float>(i % 4)};
    }
    c.Polygon(spikes, Lit(Color::White(), 3));
  });
  shadow_ = texture(128, 32, [](Canvas& c) { c.Ellipse(64, 16, 60, 13, Paint::Solid(Alpha(kInk, 0.35f))); });
  sweat_ = texture(24, 32, [](Canvas& c) {
    const std::array<Vec2, 3> tip = {{{12, 2}, {19, 18}, {5, 18}}};
    c.Polygon(tip, Paint::Solid(Hex(0x9ad8ff)).Outlined(Hex(0x3a78b0), 1.5f));
    c.Circle(12, 21, 7.5f, Paint::Solid(Hex(0x9ad8ff)).Outlined(Hex(0x3a78b0), 1.5f));
    c.Circle(10, 20, 2.5f, Paint::Solid(Alpha(Color::White(), 0.8f)));
  });
  aura_ = texture(128, 128, [](Canvas& c) {
    for (int i = 10; i > 0; --i) c.Circle(64, 64, 6.0f * i, Paint::Solid(Alpha(Color::White(), 0.06f)));
  });
  for (int rank = 0; rank < kRanks; ++rank) {
    const Color color = rankColors_[static_cast<size_t>(rank)];
    torsos_.push_back(texture(96, 128, [=](Canvas& c) { PaintChest(c, rank, color, 6, 6, 84, 116, false); }));
    weapons_.push_back(texture(kWeaponWidth, kWeaponHeight,
                               [rank](Canvas& c) { PaintSword(c, rank, 84, kWeaponHeight / 2, 170, 0); }));
  }
  // Faces, drawn facing right: eyes and mouth only, over the head's skin.
  for (int face = 0; face < 42; ++face) {
    faces_.push_back(texture(112, 112, [face](Canvas& c) {
      const bool closed = face == 6 || face == 8 || face == 10;
      const bool monster = face >= 12;
      const Color eyeColor = monster ? Hex(0xff3030) : kInk;
      for (float x : {62.0f, 86.0f}) {
        if (closed) {
          c.Capsule(x - 6, 48, x + 6, 54, 2.5f, Paint::Solid(kInk));
          c.Capsule(x - 6, 60, x + 6, 54, 2.5f, Paint::Solid(kInk));
        } else {
          c.Ellipse(x, 54, 5, 7, Paint::Solid(eyeColor));
        }
      }
      if (face == 4 || face == 5 || face == 7) {
        c.Ellipse(76, 78, 11, 7, Paint::Solid(Hex(0x8a2030)).Outlined(kInk, 2));
      } else if (face == 6 || face == 8 || face == 11) {
        c.Ellipse(76, 80, 7, 9, Paint::Solid(Hex(0x5a1020)).Outlined(kInk, 2));
      } else {
        c.Capsule(68, 80, 84, 80 + static_cast<float>(face % 4), 2.5f, Paint::Solid(kInk));
      }
    }));
  }
}

Art::Look Art::PlayerLook() const {
  Look look;
  if (const game::PlayerData* data = game::PlayerData::Instance) {
    const int costume = std::clamp(data->costumeFrame, 0, kRanks - 1);
    look.costume = costume;
    look.cloth = CostumeOf(costume, rankColors_[static_cast<size_t>(costume)]).main;
    look.weapon = std::clamp(data->weaponFrame, 0, kRanks - 1);
    look.face = data->faceFrame;
    look.sweat = data->sweatFrame;
  }
  return look;
}

Art::Look Art::OpponentLook(const engine::Node& /*body*/) const {
  Look look;
  const game::OpponentManager* manager = game::OpponentManager::instance;
  if (manager == nullptr) return look;
  // The portraits of the darker tiers repeat the first forty entries, and so do their looks.
  const int entry = std::max(0, manager->OpponentBody.frame) % game::OpponentManager::kPortraitsPerTier;
  const Appearance appearance = AppearanceOf(entry);
  look.skin = appearance.skin;
  look.cloth = appearance.cloth;
  look.hair = appearance.hair;
  look.hairStyle = appearance.hairStyle;
  look.beard = appearance.beard;
  // Frame 0 is bare-handed; frame n carries weapon n - 1, the top rank for the entries beyond it.
  look.weapon = std::min(manager->OpponentWeapon.frame - 1, kRanks - 1);
  look.face = manager->OpponentFace.frame;
  look.tint = manager->OpponentBody.color;
  look.aura = manager->AuraFX != nullptr && manager->AuraFX->activeSelf();
  look.auraColor = manager->auraStartColor;
  return look;
}

void Art::DrawFighter(const engine::Node& body, SDL_FPoint feet, float scale, bool mirrored) {
  const auto* animator = body.GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  pose_.assign(animator->jointCount(), engine::JointPose{});
  animator->SamplePose(pose_);
  const game::OpponentManager* opponents = game::OpponentManager::instance;
  const bool opponent = opponents != nullptr && opponents->OpponentAnim == animator;
  DrawLook(opponent ? OpponentLook(body) : PlayerLook(), pose_, feet, scale, mirrored);
}

void Art::DrawLook(Look look, std::span<const engine::JointPose> pose, SDL_FPoint feet, float scale,
                   bool mirrored) {
  // The joints in the order the content names them; a shorter pose leaves the rest at the feet.
  auto joint = [&](size_t i) { return i < pose.size() ? pose[i] : engine::JointPose{}; };
  const engine::JointPose body = joint(0), head = joint(1), armR = joint(2), armL = joint(3), legR = joint(4),
                          legL = joint(5), weapon = joint(6);
  const float side = mirrored ? -1.0f : 1.0f;
  auto screen = [&](Vec2 p) { return SDL_FPoint{feet.x + side * p.x * scale, feet.y - p.y * scale}; };
  auto rad = [](float deg) { return deg * std::numbers::pi_v<float> / 180.0f; };
  auto rotate = [&](Vec2 v, float deg) {
    const float a = rad(deg);
    return Vec2{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
  };
  // Every part is one textured quad: its corners turned about the pivot, tinted by its vertex colours.
  // Geometry costs the same on every renderer, where a turned copy makes the software renderer build a
  // rotated surface for every part of every frame.
  auto quad = [&](SDL_Texture* t, SDL_FPoint pivot, float left, float top, float w, float h, float angleDeg,
                  bool flip, Color c) {
    const Color m{c.r * look.tint.r, c.g * look.tint.g, c.b * look.tint.b, c.a * look.tint.a};
    const SDL_Color colour{static_cast<Uint8>(std::clamp(m.r, 0.0f, 1.0f) * 255),
                           static_cast<Uint8>(std::clamp(m.g, 0.0f, 1.0f) * 255),
                           static_cast<Uint8>(std::clamp(m.b, 0.0f, 1.0f) * 255),
                           static_cast<Uint8>(std::clamp(m.a, 0.0f, 1.0f) * 255)};
    const float a = angleDeg * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    const float xs[4] = {left, left + w, left + w, left}, ys[4] = {top, top, top + h, top + h};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      vertices[i].position = {pivot.x + xs[i] * cs - ys[i] * sn, pivot.y + xs[i] * sn + ys[i] * cs};
      vertices[i].color = colour;
      vertices[i].tex_coord = {flip ? 1 - us[i] : us[i], vs[i]};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t, vertices, 4, kIndices, 6);
  };
  // A limb between two points of the pose: the capsule texture stretched along the segment.
  auto segment = [&](Vec2 a, Vec2 b, float thickness, Color color) {
    const SDL_FPoint sa = screen(a), sb = screen(b);
    const float dx = sb.x - sa.x, dy = sb.y - sa.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float r = thickness * scale / 2;
    // The texture's round ends sit 16 px into its 96 px; stretch so they land on the two points.
    const float w = len + 2 * r;
    quad(limb_.get(), {(sa.x + sb.x) / 2, (sa.y + sb.y) / 2}, -w / 2, -r, w, 2 * r,
         std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>, false, color);
  };
  // A part centred at `at` (design units), turned by `deg` counter-clockwise, `w` x `h` design units,
  // whose texture is drawn facing right; the mirrored fighter shows it flipped.
  auto part = [&](SDL_Texture* t, Vec2 at, float deg, float w, float h, Vec2 pivot, Color color) {
    if (t == nullptr) return;
    const SDL_FPoint p = screen(at);
    const float pw = w * scale, ph = h * scale;
    const float px = (mirrored ? 1 - pivot.x : pivot.x) * pw, py = pivot.y * ph;
    quad(t, p, -px, -py, pw, ph, mirrored ? deg : -deg, mirrored, color);
  };
  const Vec2 bodyAt{body.x, body.y};
  // Legs are keyed by their middle; a negative rotation swings the foot towards the foe, the way the
  // lunges of the thrusts are keyed.
  auto leg = [&](engine::JointPose j, Color cloth) {
    const Vec2 down = rotate({0, -1}, -j.rotation);
    const Vec2 hip = Vec2{j.x, j.y} - down * 60, foot = Vec2{j.x, j.y} + down * 60;
    segment(hip, foot, 30, cloth);
    part(boot_.get(), foot + Vec2{6, -4}, 0, 40, 22, {0.5f, 0.5f}, Hex(0x5a3a28));
  };
  const Vec2 shoulderR = bodyAt + rotate({14, 46}, body.rotation);
  const Vec2 shoulderL = bodyAt + rotate({-14, 46}, body.rotation);
  const Vec2 blade = rotate({1, 0}, weapon.rotation);
  const Vec2 grip = Vec2{weapon.x, weapon.y} - blade * 40;
  const Vec2 elbowR{armR.x, armR.y}, elbowL{armL.x, armL.y};
  const Vec2 handL = elbowL + rotate({0, -1}, armL.rotation) * 34;
  const Color sleeve = Shade(look.cloth, -0.1f);

  part(shadow_.get(), {body.x, 0}, 0, 150, 30, {0.5f, 0.5f}, Color::White());
  if (look.aura) {
    part(aura_.get(), {body.x, 150}, 0, 360, 420, {0.5f, 0.5f}, Alpha(look.auraColor, 0.8f));
  }
  // Back to front: the far arm and leg, the body and head, the weapon and the near arm over it.
  segment(shoulderL, elbowL, 24, Shade(sleeve, -0.2f));
  segment(elbowL, handL, 22, Shade(look.skin, -0.15f));
  part(hand_.get(), handL, 0, 24, 24, {0.5f, 0.5f}, Shade(look.skin, -0.15f));
  leg(legL, Shade(Hex(0x5a4a6a), -0.2f));
  leg(legR, Hex(0x5a4a6a));
  if (look.costume >= 0 && look.costume < static_cast<int>(torsos_.size())) {
    part(torsos_[static_cast<size_t>(look.costume)].get(), bodyAt, body.rotation, 84, 118, {0.5f, 0.5f},
         Color::White());
  } else {
    part(torso_.get(), bodyAt, body.rotation, 84, 118, {0.5f, 0.5f}, look.cloth);
  }
  part(head_.get(), {head.x, head.y}, head.rotation, 100, 100, {0.5f, 0.5f}, look.skin);
  {
    // The face keeps its colours under the evil tiers' tint: only the body darkens.
    const Color tint = look.tint;
    look.tint = Color::White();
    const size_t face = static_cast<size_t>(std::clamp(look.face, 0, static_cast<int>(faces_.size()) - 1));
    part(faces_[face].get(), {head.x, head.y}, head.rotation, 100, 100, {0.5f, 0.5f}, Color::White());
    look.tint = tint;
  }
  const Vec2 headAt{head.x, head.y};
  if (look.beard) {
    part(beard_.get(), headAt + rotate({8, -26}, head.rotation), head.rotation, 76, 50, {0.5f, 0.5f},
         look.hair);
  }
  switch (look.hairStyle) {
    case 1:
      part(helmet_.get(), headAt + rotate({0, 28}, head.rotation), head.rotation, 104, 74, {0.5f, 0.5f},
           Color::White());
      break;
    case 2:  // bald: a shine on the scalp
      part(hand_.get(), headAt + rotate({-8, 34}, head.rotation), 0, 22, 14, {0.5f, 0.5f},
           Alpha(Shade(look.skin, 0.5f), 0.7f));
      break;
    case 3:
      part(spikes_.get(), headAt + rotate({-6, 40}, head.rotation), head.rotation, 110, 52, {0.5f, 0.5f},
           look.hair);
      break;
    default:
      part(hair_.get(), headAt + rotate({-6, 32}, head.rotation), head.rotation, 104, 58, {0.5f, 0.5f},
           look.hair);
      break;
  }
  // Sweat runs from a third of the stamina gone: one drop more for every three tenths.
  const std::array<Vec2, 3> drops = {{{46, 18}, {-44, 10}, {40, -14}}};
  for (int drop = 0; drop < std::min(look.sweat / 3, 3); ++drop) {
    part(sweat_.get(), Vec2{head.x, head.y} + drops[static_cast<size_t>(drop)], 0, 14, 19, {0.5f, 0.5f},
         Color::White());
  }
  if (look.weapon >= 0 && look.weapon < static_cast<int>(weapons_.size())) {
    // The sword texture's handle sits 28 px into its width; the handle follows the hand.
    part(weapons_[static_cast<size_t>(look.weapon)].get(), grip, weapon.rotation, 170,
         170.0f * kWeaponHeight / kWeaponWidth, {28.0f / kWeaponWidth, 0.5f}, Color::White());
  }
  segment(shoulderR, elbowR, 24, sleeve);
  segment(elbowR, grip, 22, look.skin);
  part(hand_.get(), grip, 0, 26, 26, {0.5f, 0.5f}, look.skin);
}

}  // namespace desktop
