/*
 * Turns a roster index into a look and paints a face from it. AppearanceOf stores nothing: it
 * hashes the index with a different salt for each trait, so repeated calls agree. PaintPortrait
 * layers the shapes back to front and reads the index again for eyes and brows, so it needs the
 * same index the look came from.
 */
#include "desktop/art/opponent_look.h"

#include <algorithm>
#include <array>

#include "desktop/art/palette.h"
#include "game/combat/roster_looks.h"

namespace desktop {

using engine::Color;
using engine::Vec2;

Appearance AppearanceOf(int entry) {
  // Negative entries all share seed 0.
  const uint32_t seed = static_cast<uint32_t>(std::max(0, entry));
  Appearance a;
  a.skin = Mix(Hex(0xf6d2b0), Hex(0x8a5a3a), static_cast<float>(Hash(seed, 1) % 100) / 100.0f);
  // The classic entries' skin is the hand colour matched to their art, as the roster gives it.
  if (entry >= 0 && entry < game::roster_looks::kFirstTierEntry &&
      static_cast<size_t>(entry) < game::roster_looks::kHandColors.size()) {
    a.skin = game::roster_looks::kHandColors[static_cast<size_t>(entry)];
  }
  // Each channel lands between 0x40 and 0xdf (0x40 + 0x9f), so no sum carries into the next
  // channel.
  a.cloth = Hex(0x404040 + (Hash(seed, 2) & 0x9f9f9f));
  a.hair = Mix(Hex(0x2a1a10), Hex(0xe0c070), static_cast<float>(Hash(seed, 3) % 100) / 100.0f);
  a.hairStyle = static_cast<int>(Hash(seed, 4) % 4);
  a.beard = Hash(seed, 5) % 3 == 0;
  return a;
}

void PaintPortrait(Canvas& c, int entry, const Appearance& a) {
  // Positions and most sizes are fractions of the width alone, so the layout expects a square
  // canvas.
  const float s = static_cast<float>(c.width());
  c.RoundRect(3, 3, s - 3, s - 3, s * 0.14f,
              Paint::Gradient(Shade(a.cloth, 0.55f), Shade(a.cloth, 0.2f)).Outlined(kInk, 3));
  // Centred near the bottom edge, so the canvas cuts off the lower part; the head then covers the
  // top.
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
        // Even points sit at the base, odd ones are tips: i = 1 gives x 0.29, y 0.16, making four
        // spikes.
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
  // With y running down, the lower inner ends make a frown.
  if (entry % 3 == 0 || monster) {
    c.Capsule(s * 0.38f, s * 0.46f, s * 0.46f, s * 0.48f, 2, Paint::Solid(kInk));
    c.Capsule(s * 0.54f, s * 0.48f, s * 0.62f, s * 0.46f, 2, Paint::Solid(kInk));
  }
  // Drawn after the beard, which would otherwise hide it.
  c.Capsule(s * 0.45f, s * 0.63f, s * 0.55f, s * 0.63f, 2, Paint::Solid(kInk));
}

}  // namespace desktop
