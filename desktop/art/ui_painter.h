#pragma once
// The interface's pictures and the fight's effects: buttons, panels, bars, glyphs, locks, blood, sparks,
// the fever flame, the golden carriage, and the title logo with the game's name in three scripts.

#include <array>
#include <string>

#include "desktop/art/canvas.h"
#include "engine/ui/color.h"

namespace desktop {

void PaintButton(Canvas& c, engine::Color base);
void PaintPanel(Canvas& c, engine::Color base, engine::Color edge);
// A bar's fill: a plain rounded shape the renderer crops to the fill amount.
void PaintBar(Canvas& c, engine::Color top, engine::Color bottom);
void PaintShieldGlyph(Canvas& c, float cx, float cy, float size);
void PaintLock(Canvas& c, float cx, float cy, float size);
void PaintBlood(Canvas& c, int variant);
void PaintSpark(Canvas& c, engine::Color hue);
void PaintFlame(Canvas& c, float x, float bottom, float r, engine::Color outer, engine::Color inner);
void PaintCarriage(Canvas& c);
// The glyphs of the bottom menu and the buff badges; with a `token` colour they sit on a round token.
enum class MenuGlyph {
  Person,
  Arrow,
  Sword,
  Swords,
  Chest,
  Gem,
  Coin,
  Power,
  Music,
  Speaker,
  Hand,
  Sparkle,
  Door,
  Star,
  Question,
  Shield,
  Check,
  Cross
};
void PaintMenuGlyph(Canvas& c, MenuGlyph glyph, engine::Color token = engine::Color::Clear());
// `family` is a fontconfig pattern ("DejaVu Serif:bold"); without such a font the ribbon stays bare.
void PaintLogo(Canvas& c, const std::string& title, const char* family);

}  // namespace desktop
