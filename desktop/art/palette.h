#pragma once
// The art's shared colours and helpers: colours written as designers write them, the one outline ink,
// the lit look every shape shares, and a stable hash so generated looks never change between runs.

#include <cstdint>

#include "desktop/art/canvas.h"
#include "engine/ui/color.h"

namespace desktop {

constexpr int kRanks = 30;  // weapon and costume ranks, E to GG
constexpr int kRelics = 10;
constexpr int kStages = 8;

inline engine::Color Hex(uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}
// Lighter towards white for f > 0, darker towards black for f < 0.
inline engine::Color Shade(engine::Color c, float f) {
  if (f >= 0) return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
  return {c.r * (1 + f), c.g * (1 + f), c.b * (1 + f), c.a};
}
inline engine::Color Alpha(engine::Color c, float a) {
  return {c.r, c.g, c.b, a};
}
inline engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline const engine::Color kInk = Hex(0x2a1e2e);  // every outline: a warm near-black, softer than pure black

// A shape lit from above: lighter at the top, darker at the bottom, with the common outline.
inline Paint Lit(engine::Color c, float outline = 3) {
  return Paint::Gradient(Shade(c, 0.25f), Shade(c, -0.25f)).Outlined(kInk, outline);
}

// A stable pseudo-random number per (seed, salt), so every opponent always looks the same.
inline uint32_t Hash(uint32_t seed, uint32_t salt) {
  uint32_t h = seed * 2654435761u ^ (salt + 0x9e3779b9u + (seed << 6) + (seed >> 2));
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  return h;
}

}  // namespace desktop
