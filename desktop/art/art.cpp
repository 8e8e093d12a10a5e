#include "desktop/art/art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "desktop/art/canvas.h"
#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_data.h"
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

void PaintBackground(Canvas& c, int stage, bool fight) {
  const StagePalette& p = kStagePalettes[static_cast<size_t>(stage)];
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float darken = fight ? -0.18f : 0.0f;
  const float horizon = h * 0.47f;
  c.FillGradient(Shade(p.skyTop, darken), Shade(p.skyBottom, darken));
  // Clouds (or embers and stars on the dark stages).
  for (int i = 0; i < 6; ++i) {
    const float x =
        static_cast<float>(Hash(static_cast<uint32_t>(stage), static_cast<uint32_t>(i)) % 1000) / 1000.0f * w;
    const float y = h * (0.05f + 0.05f * static_cast<float>(i % 3));
    const Color cloud = Alpha(Shade(p.skyBottom, 0.5f + darken), 0.55f);
    c.Ellipse(x, y, w * 0.12f, h * 0.018f, Paint::Solid(cloud));
    c.Ellipse(x + w * 0.06f, y - h * 0.01f, w * 0.08f, h * 0.016f, Paint::Solid(cloud));
  }
  // The arena's wall: a band with pillars, arches and crenellations.
  const Color wall = Shade(p.wall, darken);
  const float wallTop = horizon - h * 0.16f;
  c.RoundRect(-10, wallTop, w + 10, horizon + 4, 0, Paint::Gradient(Shade(wall, 0.15f), Shade(wall, -0.2f)));
  for (int i = 0; i < 9; ++i) {
    const float x = w * (static_cast<float>(i) + 0.5f) / 9.0f;
    c.RoundRect(x - w * 0.035f, wallTop + h * 0.035f, x + w * 0.035f, horizon, w * 0.035f,
                Paint::Solid(Shade(wall, -0.45f)));
  }
  for (int i = 0; i < 12; ++i) {
    const float x = w * static_cast<float>(i) / 11.0f;
    c.RoundRect(x - w * 0.025f, wallTop - h * 0.022f, x + w * 0.025f, wallTop + 2, 1,
                Paint::Solid(Shade(wall, 0.1f)));
  }
  c.RoundRect(-10, wallTop - 2, w + 10, wallTop + 3, 0, Paint::Solid(Shade(wall, 0.3f)));
  // Banners in the stage's accent colour; the fight ground hangs more of them.
  const int banners = fight ? 5 : 3;
  for (int i = 0; i < banners; ++i) {
    const float x = w * (static_cast<float>(i) + 0.5f) / static_cast<float>(banners);
    const float top = wallTop + h * 0.01f, bottom = wallTop + h * 0.1f;
    const std::array<Vec2, 5> flag = {{{x - w * 0.04f, top},
                                       {x + w * 0.04f, top},
                                       {x + w * 0.04f, bottom},
                                       {x, bottom - h * 0.02f},
                                       {x - w * 0.04f, bottom}}};
    c.Polygon(flag, Lit(Shade(p.accent, darken), 1.5f));
  }
  // The floor: sand lit towards the centre, a ring drawn into it, a shadow under the wall.
  const Color floor = Shade(p.floor, darken);
  c.RoundRect(-10, horizon, w + 10, h + 10, 0, Paint::Gradient(Shade(floor, -0.15f), Shade(floor, 0.05f)));
  c.RoundRect(-10, horizon, w + 10, horizon + h * 0.02f, 0,
              Paint::Gradient(Alpha(kInk, 0.35f), Alpha(kInk, 0)));
  c.Ellipse(w * 0.5f, h * 0.6f, w * 0.48f, h * 0.07f, Paint::Solid(Alpha(Shade(floor, 0.25f), 0.6f)));
  for (int i = 0; i < 40; ++i) {
    const uint32_t r = Hash(static_cast<uint32_t>(stage + 17), static_cast<uint32_t>(i));
    const float x = static_cast<float>(r % 1000) / 1000.0f * w;
    const float y = horizon + static_cast<float>((r >> 10) % 1000) / 1000.0f * (h - horizon);
    c.Ellipse(x, y, 2.5f, 1.2f, Paint::Solid(Alpha(Shade(floor, -0.3f), 0.5f)));
  }
}

// ---- Items ----

void IconFrame(Canvas& c, Color background) {
  const float s = static_cast<float>(c.width());
  c.RoundRect(4, 4, s - 4, s - 4, s * 0.16f,
              Paint::Gradient(Shade(background, 0.3f), Shade(background, -0.2f)).Outlined(kInk, 3));
  c.RoundRect(10, 10, s - 10, s * 0.42f, s * 0.12f, Paint::Solid(Alpha(Color::White(), 0.18f)));
}

// A sword that grows longer, broader and richer with the rank.
void PaintSword(Canvas& c, int rank, float cx, float cy, float size, float angleDeg) {
  const float a = angleDeg * std::numbers::pi_v<float> / 180.0f;
  const Vec2 dir{std::cos(a), -std::sin(a)};
  const Vec2 side{-dir.y, dir.x};
  const float t = static_cast<float>(rank) / (kRanks - 1);
  const float blade = size * (0.55f + 0.2f * t), width = size * (0.06f + 0.05f * t);
  const Vec2 base{cx - dir.x * size * 0.25f, cy - dir.y * size * 0.25f};
  const Vec2 tip = base + dir * blade;
  const Vec2 shoulder = base + dir * (blade - width * 2.2f);
  const Color steel = rank < 10 ? Hex(0xd6dde4) : rank < 20 ? Hex(0xf4e3a1) : Hex(0xe8c8ff);
  const std::array<Vec2, 5> bladeShape = {
      {base + side * width, shoulder + side * width, tip, shoulder - side * width, base - side * width}};
  c.Polygon(bladeShape, Paint::Gradient(Shade(steel, 0.4f), Shade(steel, -0.25f)).Outlined(kInk, 2.5f));
  c.Capsule(base.x, base.y, shoulder.x, shoulder.y, width * 0.25f, Paint::Solid(Alpha(Color::White(), 0.5f)));
  const Color guard = rank < 6 ? Hex(0x8a5a2b) : rank < 16 ? Hex(0xe0b030) : Hex(0xb050e0);
  const Vec2 g0 = base + side * (width * 2.6f), g1 = base - side * (width * 2.6f);
  c.Capsule(g0.x, g0.y, g1.x, g1.y, width * 0.55f, Lit(guard, 2.5f));
  const Vec2 pommel = base - dir * (size * 0.16f);
  c.Capsule(base.x, base.y, pommel.x, pommel.y, width * 0.5f, Lit(Hex(0x5a3a22), 2.5f));
  c.Circle(pommel.x, pommel.y, width * 0.7f, Lit(guard, 2.5f));
  if (rank >= 8) {
    const Vec2 gem = base + dir * (width * 0.2f);
    c.Circle(gem.x, gem.y, width * 0.45f, Lit(rank >= 20 ? Hex(0xff4070) : Hex(0x40a0ff), 1.5f));
  }
}

// A tunic whose trim and shoulder plates grow with the rank.
void PaintTunic(Canvas& c, int rank, Color cloth) {
  const float s = static_cast<float>(c.width());
  const float t = static_cast<float>(rank) / (kRanks - 1);
  const std::array<Vec2, 10> tunic = {{{s * 0.3f, s * 0.24f},
                                       {s * 0.42f, s * 0.2f},
                                       {s * 0.58f, s * 0.2f},
                                       {s * 0.7f, s * 0.24f},
                                       {s * 0.8f, s * 0.45f},
                                       {s * 0.7f, s * 0.5f},
                                       {s * 0.68f, s * 0.82f},
                                       {s * 0.32f, s * 0.82f},
                                       {s * 0.3f, s * 0.5f},
                                       {s * 0.2f, s * 0.45f}}};
  c.Polygon(tunic, Lit(cloth, 3));
  c.RoundRect(s * 0.31f, s * 0.56f, s * 0.69f, s * 0.63f, 2, Lit(Hex(0x6a4020), 2));
  c.RoundRect(s * 0.46f, s * 0.555f, s * 0.54f, s * 0.635f, 2, Lit(Hex(0xf0c040), 1.5f));
  if (rank >= 5) {
    const Color plate = Mix(Hex(0xc0c8d0), Hex(0xffd860), t);
    c.Ellipse(s * 0.3f, s * 0.27f, s * (0.08f + 0.04f * t), s * 0.06f, Lit(plate, 2));
    c.Ellipse(s * 0.7f, s * 0.27f, s * (0.08f + 0.04f * t), s * 0.06f, Lit(plate, 2));
  }
  if (rank >= 15) c.Circle(s * 0.5f, s * 0.36f, s * 0.06f, Lit(Hex(0xff5080), 2));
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

void PaintChest(Canvas& c) {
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

void PaintPortrait(Canvas& c, int entry, Color skin, Color cloth, Color hair, bool helmet) {
  const float s = static_cast<float>(c.width());
  c.RoundRect(3, 3, s - 3, s - 3, s * 0.14f,
              Paint::Gradient(Shade(cloth, 0.55f), Shade(cloth, 0.2f)).Outlined(kInk, 3));
  c.Ellipse(s * 0.5f, s * 0.98f, s * 0.36f, s * 0.2f, Lit(cloth, 3));
  c.Circle(s * 0.5f, s * 0.5f, s * 0.27f, Lit(skin, 3));
  if (helmet) {
    c.RoundRect(s * 0.22f, s * 0.2f, s * 0.78f, s * 0.44f, s * 0.14f, Lit(Hex(0xa8b0b8), 3));
  } else {
    c.Ellipse(s * 0.5f, s * 0.3f, s * 0.26f, s * 0.12f, Lit(hair, 3));
  }
  const float eye = s * 0.035f;
  c.Circle(s * 0.42f, s * 0.52f, eye, Paint::Solid(kInk));
  c.Circle(s * 0.58f, s * 0.52f, eye, Paint::Solid(kInk));
  if (entry % 3 == 0) {
    c.Capsule(s * 0.38f, s * 0.46f, s * 0.46f, s * 0.48f, 2, Paint::Solid(kInk));
    c.Capsule(s * 0.54f, s * 0.48f, s * 0.62f, s * 0.46f, 2, Paint::Solid(kInk));
  }
  c.Capsule(s * 0.45f, s * 0.63f, s * 0.55f, s * 0.63f, 2, Paint::Solid(kInk));
}

}  // namespace

// What a fighter wears and how it looks, gathered from the game's managers each frame.
struct Art::Look {
  Color skin = Hex(0xf1c9a5);
  Color cloth = Hex(0x4a78c8);
  Color trim = Hex(0xf0c040);
  Color hair = Hex(0x5a3a22);
  Color tint = Color::White();  // the evil tiers' tint over everything but the face
  int weapon = 0;               // -1: bare-handed
  int face = 0;
  int sweat = 0;
  bool helmet = false;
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
          PaintTunic(c, rank, Shade(color, -0.35f));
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
  paint("icon/chest", 96, 96, PaintChest);

  // Buttons in the roles the screens give them.
  paint("button/blue", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x3d8fe0)); });
  paint("button/grey", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x9098a0)); });
  paint("button/yellow", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); });
  paint("button/fight", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0xe0483a)); });
  paint("button/give_up", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x7a6a80)); });
  paint("button/gold_mode", 96, 96, [](Canvas& c) {
    PaintButton(c, Hex(0xf2c230));
    c.Circle(48, 44, 22, Lit(Hex(0xffe070), 2.5f));
  });
  paint("button/attack", 240, 128, [](Canvas& c) {
    PaintButton(c, Hex(0xe05040));
    PaintSword(c, 3, 120, 64, 110, 45);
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
    const uint32_t seed = static_cast<uint32_t>(entry);
    const Color skin = Mix(Hex(0xf6d2b0), Hex(0x8a5a3a), static_cast<float>(Hash(seed, 1) % 100) / 100.0f);
    const Color cloth = Hex(0x404040 + (Hash(seed, 2) & 0x9f9f9f));
    const Color hair = Mix(Hex(0x2a1a10), Hex(0xe0c070), static_cast<float>(Hash(seed, 3) % 100) / 100.0f);
    paint(
        "opponent/portrait/" + std::to_string(entry), kIconSize, kIconSize,
        [=](Canvas& c) { PaintPortrait(c, entry, skin, cloth, hair, Hash(seed, 4) % 3 == 0); }, kLater);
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
    paint("fever/banner_" + std::to_string(i), 256, 96, [&](Canvas& c) {
      const Color base = i == 0 ? Hex(0xff6a20) : Color::White();
      c.RoundRect(4, 10, 252, 86, 30,
                  Paint::Gradient(Shade(base, 0.3f), Shade(base, -0.1f)).Outlined(kInk, 3));
    });
  }
  paint("tutorial/pointer", 64, 64, [](Canvas& c) {
    const std::array<Vec2, 7> hand = {{{20, 4}, {32, 4}, {32, 30}, {56, 34}, {52, 60}, {20, 60}, {14, 36}}};
    c.Polygon(hand, Lit(Hex(0xfff4e0), 3));
  });
  for (const char* logo : {"title/logo_en", "title/logo_kr", "title/logo_jp"}) {
    paint(logo, 320, 160, [](Canvas& c) {
      c.RoundRect(20, 40, 300, 130, 24, Lit(Hex(0xa02828), 4));
      PaintShieldGlyph(c, 160, 70, 120);
    });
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
    weapons_.push_back(texture(192, 64, [rank](Canvas& c) { PaintSword(c, rank, 84, 32, 170, 0); }));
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
    look.cloth = Shade(rankColors_[static_cast<size_t>(costume)], -0.2f);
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
  const int entry = std::max(0, manager->OpponentBody.frame);
  const uint32_t seed = static_cast<uint32_t>(entry);
  look.skin = Mix(Hex(0xf6d2b0), Hex(0x8a5a3a), static_cast<float>(Hash(seed, 1) % 100) / 100.0f);
  look.cloth = Hex(0x404040 + (Hash(seed, 2) & 0x9f9f9f));
  look.hair = Mix(Hex(0x2a1a10), Hex(0xe0c070), static_cast<float>(Hash(seed, 3) % 100) / 100.0f);
  look.helmet = Hash(seed, 4) % 3 == 0;
  // Frame 0 is bare-handed; frame n carries weapon rank n - 1.
  look.weapon = manager->OpponentWeapon.frame - 1;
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
  auto modulate = [&](SDL_Texture* t, Color c) {
    const Color m{c.r * look.tint.r, c.g * look.tint.g, c.b * look.tint.b, c.a * look.tint.a};
    SDL_SetTextureColorMod(t, static_cast<Uint8>(std::clamp(m.r, 0.0f, 1.0f) * 255),
                           static_cast<Uint8>(std::clamp(m.g, 0.0f, 1.0f) * 255),
                           static_cast<Uint8>(std::clamp(m.b, 0.0f, 1.0f) * 255));
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::clamp(m.a, 0.0f, 1.0f) * 255));
  };
  // A limb between two points of the pose: the capsule texture stretched along the segment.
  auto segment = [&](Vec2 a, Vec2 b, float thickness, Color color) {
    const SDL_FPoint sa = screen(a), sb = screen(b);
    const float dx = sb.x - sa.x, dy = sb.y - sa.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float r = thickness * scale / 2;
    // The texture's round ends sit 16 px into its 96 px; stretch so they land on the two points.
    const float w = len + 2 * r;
    const SDL_FRect dst{(sa.x + sb.x) / 2 - w / 2, (sa.y + sb.y) / 2 - r, w, 2 * r};
    modulate(limb_.get(), color);
    SDL_RenderCopyExF(renderer_, limb_.get(), nullptr, &dst, std::atan2(dy, dx) * 180.0 / std::numbers::pi,
                      nullptr, SDL_FLIP_NONE);
  };
  // A part centred at `at` (design units), turned by `deg` counter-clockwise, `w` x `h` design units,
  // whose texture is drawn facing right; the mirrored fighter shows it flipped.
  auto part = [&](SDL_Texture* t, Vec2 at, float deg, float w, float h, Vec2 pivot, Color color) {
    if (t == nullptr) return;
    const SDL_FPoint p = screen(at);
    const float pw = w * scale, ph = h * scale;
    const float px = (mirrored ? 1 - pivot.x : pivot.x) * pw, py = pivot.y * ph;
    const SDL_FRect dst{p.x - px, p.y - py, pw, ph};
    const SDL_FPoint center{px, py};
    modulate(t, color);
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, mirrored ? deg : -deg, &center,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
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
  part(torso_.get(), bodyAt, body.rotation, 84, 118, {0.5f, 0.5f}, look.cloth);
  part(head_.get(), {head.x, head.y}, head.rotation, 100, 100, {0.5f, 0.5f}, look.skin);
  {
    // The face keeps its colours under the evil tiers' tint: only the body darkens.
    const Color tint = look.tint;
    look.tint = Color::White();
    const size_t face = static_cast<size_t>(std::clamp(look.face, 0, static_cast<int>(faces_.size()) - 1));
    part(faces_[face].get(), {head.x, head.y}, head.rotation, 100, 100, {0.5f, 0.5f}, Color::White());
    look.tint = tint;
  }
  if (look.helmet) {
    part(helmet_.get(), Vec2{head.x, head.y} + rotate({0, 28}, head.rotation), head.rotation, 104, 74,
         {0.5f, 0.5f}, Color::White());
  } else {
    part(hair_.get(), Vec2{head.x, head.y} + rotate({-6, 32}, head.rotation), head.rotation, 104, 58,
         {0.5f, 0.5f}, look.hair);
  }
  // Sweat runs from a third of the stamina gone: one drop more for every three tenths.
  const std::array<Vec2, 3> drops = {{{46, 18}, {-44, 10}, {40, -14}}};
  for (int drop = 0; drop < std::min(look.sweat / 3, 3); ++drop) {
    part(sweat_.get(), Vec2{head.x, head.y} + drops[static_cast<size_t>(drop)], 0, 14, 19, {0.5f, 0.5f},
         Color::White());
  }
  if (look.weapon >= 0 && look.weapon < static_cast<int>(weapons_.size())) {
    // The sword texture's handle sits 28 px into its 192; the handle follows the hand.
    part(weapons_[static_cast<size_t>(look.weapon)].get(), grip, weapon.rotation, 170, 57,
         {28.0f / 192, 0.5f}, Color::White());
  }
  segment(shoulderR, elbowR, 24, sleeve);
  segment(elbowR, grip, 22, look.skin);
  part(hand_.get(), grip, 0, 26, 26, {0.5f, 0.5f}, look.skin);
}

}  // namespace desktop
