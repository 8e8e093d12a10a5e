#include "desktop/art/sprite_table.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>

#include "desktop/art/arena_painter.h"
#include "desktop/art/item_painter.h"
#include "desktop/art/opponent_look.h"
#include "desktop/art/ui_painter.h"
#include "game/combat/roster_looks.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;

// Grounds are drawn 760 x 1340 design units; painted at 40 % and stretched smoothly, their soft
// gradients lose nothing and each takes a few milliseconds.
constexpr int kBackgroundWidth = 304, kBackgroundHeight = 536;
constexpr int kIconSize = 96;

constexpr SpritePainter kSprites[] = {
    {"title/background", kBackgroundWidth, kBackgroundHeight, [](Canvas& c) { PaintBackground(c, 2, false); }},
    {"icon/gold", 64, 64, PaintCoin},
    {"icon/gem", 64, 64, [](Canvas& c) { PaintGem(c, Hex(0x40c8f0)); }},
    {"icon/exp", 64, 64, [](Canvas& c) {
    c.Circle(32, 32, 26, Lit(Hex(0x60e070), 3));
    c.Circle(25, 24, 8, Paint::Solid(Alpha(Color::White(), 0.6f)));
  }},
    {"icon/chest", 96, 96, PaintTreasureChest},
    // Buttons in the roles the screens give them.
    {"button/blue", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x3d8fe0)); }},
    {"button/grey", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x9098a0)); }},
    {"button/yellow", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); }},
    {"button/fight", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0xe0483a)); }},
    {"button/give_up", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x7a6a80)); }},
    {"button/gold_mode", 96, 96, [](Canvas& c) {
    PaintButton(c, Hex(0xf2c230));
    for (int i = 2; i >= 0; --i) {  // a stack of coins
      const float y = 56 - 9.0f * static_cast<float>(i);
      c.Ellipse(48, y, 24, 10, Lit(Hex(0xffc830), 2.5f));
      c.Ellipse(48, y - 2, 16, 5, Paint::Solid(Alpha(Hex(0xfff0a0), 0.7f)));
    }
  }},
    {"button/attack", 240, 128, [](Canvas& c) {
    PaintButton(c, Hex(0xe05040));
    PaintSword(c, 7, 124, 66, 170, 28);
  }},
    {"button/parry", 240, 128, [](Canvas& c) {
    PaintButton(c, Hex(0x3d8fe0));
    PaintShieldGlyph(c, 120, 60, 80);
  }},
    {"button/disable_layer", 240, 128, [](Canvas& c) { c.RoundRect(3, 3, 237, 120, 36, Paint::Solid(Color::Black())); }},
    {"button/options", 80, 80, [](Canvas& c) {
    PaintButton(c, Hex(0x9098a0));
    c.Ring(40, 37, 9, 20, Paint::Solid(Hex(0xf4f4f4)).Outlined(kInk, 2));
  }},
    {"button/close", 80, 80, [](Canvas& c) {
    PaintButton(c, Hex(0xe0483a));
    c.Capsule(26, 23, 54, 51, 5, Paint::Solid(Color::White()));
    c.Capsule(54, 23, 26, 51, 5, Paint::Solid(Color::White()));
  }},
    // HUD: panels, bars (fills are plain shapes the renderer crops), tabs, toggles.
    {"hud/panel", 240, 300, [](Canvas& c) { PaintPanel(c, Hex(0xf6ead2), Hex(0xc8a060)); }},
    {"hud/dialog", 240, 160, [](Canvas& c) { PaintPanel(c, Hex(0xfaf2e0), Hex(0xd0a860)); }},
    {"hud/toast", 240, 64, [](Canvas& c) {
    c.RoundRect(2, 2, 238, 62, 28, Paint::Solid(Alpha(Hex(0x201828), 0.82f)).Outlined(Hex(0xf0c040), 2));
  }},
    {"hud/bar_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0xffa040), Hex(0xe06010)); }},
    {"hud/hp_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0xff6060), Hex(0xc81e28)); }},
    {"hud/stamina_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0xb8f060), Hex(0x5aa820)); }},
    {"hud/exp_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0x70d0ff), Hex(0x2a78d0)); }},
    {"hud/gold_fill", 128, 24, [](Canvas& c) { PaintBar(c, Hex(0xffe070), Hex(0xd89a10)); }},
    {"hud/bar_white", 128, 24, [](Canvas& c) { c.RoundRect(0, 0, 128, 24, 8, Paint::Solid(Color::White())); }},
    {"hud/slider", 192, 32, [](Canvas& c) {
    c.RoundRect(2, 6, 190, 26, 10, Paint::Gradient(Hex(0x5a4a40), Hex(0x7a6a5a)).Outlined(kInk, 2));
  }},
    // A switch's track alone: the renderer puts the knob at the switch's state and greys the track when off.
    {"hud/toggle", 96, 48, [](Canvas& c) {
    // Neutral, so the renderer's tint alone says on (green) or off (grey).
    c.RoundRect(2, 2, 94, 46, 22, Paint::Gradient(Hex(0xffffff), Hex(0xb8b8b8)).Outlined(kInk, 2.5f));
    c.RoundRect(10, 6, 86, 16, 6, Paint::Solid(Alpha(Color::White(), 0.35f)));
  }},
    // Behind every question: the game dimmed, so the dialog is all that asks for a tap.
    {"hud/dim", 16, 16, [](Canvas& c) { c.RoundRect(0, 0, 16, 16, 0, Paint::Solid(Alpha(Hex(0x0c0812), 0.62f))); }},
    // The plate under a lock's words, dark enough for white type on any card.
    {"hud/plate", 240, 48, [](Canvas& c) {
    c.RoundRect(2, 2, 238, 46, 22, Paint::Solid(Alpha(Hex(0x201828), 0.8f)).Outlined(Alpha(kInk, 0.9f), 2));
  }},
    {"hud/bottom_button", 128, 96, [](Canvas& c) { PaintButton(c, Hex(0x6a5a78)); }},
    {"hud/bottom_button_selected", 128, 96, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); }},
    {"hud/lock", 64, 64, [](Canvas& c) { PaintLock(c, 32, 32, 56); }},
    // The dimming behind a question that must be answered first (the tint comes from the image's colour).
    {"hud/shade", 16, 16, [](Canvas& c) { c.RoundRect(0, 0, 16, 16, 0, Paint::Solid(Color::White())); }},
    // The game-services account: a cloud.
    {"icon/store", 64, 64, [](Canvas& c) {
    const Paint cloud = Paint::Solid(Color::White()).Outlined(kInk, 2);
    c.Circle(22, 38, 12, cloud);
    c.Circle(36, 28, 16, cloud);
    c.Circle(46, 40, 11, cloud);
    c.RoundRect(14, 36, 54, 50, 7, Paint::Solid(Color::White()));
  }},
    {"hud/bar_track", 128, 32, [](Canvas& c) {
    c.RoundRect(1, 1, 127, 31, 10, Paint::Solid(Alpha(Hex(0x201828), 0.7f)).Outlined(kInk, 2));
  }},
    // The buff badges: a round token with its glyph, and the darkening that shrinks as the buff runs out.
    {"icon/buff_x2", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Power, Hex(0xe0483a)); }},
    {"icon/buff_gold_exp", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Coin, Hex(0x3d8fe0)); }},
    {"hud/badge_fill", 96, 96, [](Canvas& c) { c.Circle(48, 48, 44, Paint::Solid(Alpha(Hex(0xffffff), 0.35f))); }},
    // The bottom menu's glyphs, one per panel; the options panel's; the yes and no of the quit questions.
    {"menu/myInfoPanel", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Person); }},
    {"menu/upgradePanel", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Arrow); }},
    {"menu/itemPanel", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Sword); }},
    {"menu/opponentPanel", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Swords); }},
    {"menu/gachaPanel", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Chest); }},
    {"menu/shopPanel", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Gem); }},
    {"menu/boosterPanel", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Power); }},
    {"menu/achievementPanel", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Star); }},
    {"menu/dailyMissions", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Check); }},
    {"option/music", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Music); }},
    {"option/sound", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Speaker); }},
    {"option/hand", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Hand); }},
    {"option/effects", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Sparkle); }},
    {"option/exit", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Door); }},
    {"option/review", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Star); }},
    {"option/tutorial", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Question); }},
    {"option/privacy", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Shield); }},
    {"option/yes", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Check); }},
    {"option/no", 96, 96, [](Canvas& c) { PaintMenuGlyph(c, MenuGlyph::Cross); }},
    // The upgrade rows and the opponent list.
    {"upgrade/row", 340, 60, [](Canvas& c) { PaintPanel(c, Hex(0xf3e4c6), Hex(0xc8a060)); }},
    // Locked rows keep their words readable under a light grey wash; the padlock takes the buy or select
    // button's place at the right, off the names and figures.
    {"upgrade/lock", 340, 60, [](Canvas& c) {
    c.RoundRect(2, 2, 338, 58, 12, Paint::Solid(Alpha(Hex(0x50485a), 0.45f)));
    PaintLock(c, 285, 30, 46);
  }},
    {"opponent/row", 340, 42, [](Canvas& c) { PaintPanel(c, Hex(0xf3e4c6), Hex(0xc8a060)); }},
    {"opponent/lock", 340, 42, [](Canvas& c) {
    c.RoundRect(2, 2, 338, 40, 10, Paint::Solid(Alpha(Hex(0x50485a), 0.4f)));
    PaintLock(c, 295, 21, 34);
  }},
    {"opponent/select_button", 150, 64, [](Canvas& c) { PaintButton(c, Hex(0x3d8fe0)); }},
    {"opponent/tab_selected", 100, 60, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); }},
    {"opponent/tab_unselected", 100, 60, [](Canvas& c) { PaintButton(c, Hex(0x8a7a90)); }},
    {"opponent/unlock_marker", 60, 60, [](Canvas& c) {
    c.Circle(30, 30, 25, Lit(Hex(0xe0483a), 3));
    c.RoundRect(26, 14, 34, 36, 3, Paint::Solid(Color::White()));
    c.Circle(30, 44, 4.5f, Paint::Solid(Color::White()));
  }},
    {"fight/golden_carriage", 192, 160, PaintCarriage},
    // A gacha reveal bursts in three sizes, gold at the centre.
    {"gacha/particle_big", 192, 192, [](Canvas& c) { PaintSpark(c, Hex(0xffd84a)); }},
    {"gacha/particle_medium", 96, 96, [](Canvas& c) { PaintSpark(c, Hex(0xffe890)); }},
    {"gacha/particle_small", 64, 64, [](Canvas& c) { c.Circle(32, 32, 14, Lit(Hex(0xfff0b0), 1.5f)); }},
    // The item, gacha, shop and player-info screens. Slots are white so the screens tint them with the
    // rank's colour; the buttons the HUD lends the item screens come in their roles.
    {"button/white", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0xe8e4ee)); }},
    {"button/max", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0xc06ad8)); }},
    {"button/selected", 192, 72, [](Canvas& c) { PaintButton(c, Hex(0x3cb86a)); }},
    {"button/info", 64, 64, [](Canvas& c) {
    c.Circle(32, 32, 28, Lit(Hex(0x3d8fe0), 3));
    c.RoundRect(28, 27, 36, 50, 3, Paint::Solid(Color::White()));
    c.Circle(32, 18, 5, Paint::Solid(Color::White()));
  }},
    {"button/plus", 64, 64, [](Canvas& c) {
    c.Circle(32, 32, 27, Lit(Hex(0x3cb86a), 3));
    c.Capsule(20, 32, 44, 32, 5, Paint::Solid(Color::White()));
    c.Capsule(32, 20, 32, 44, 5, Paint::Solid(Color::White()));
  }},
    {"item/row", 340, 64, [](Canvas& c) { PaintPanel(c, Hex(0xf3e4c6), Hex(0xc8a060)); }},
    {"item/slot", 96, 96, [](Canvas& c) {
    c.RoundRect(3, 3, 93, 93, 16, Paint::Gradient(Color::White(), Hex(0xd8d8d8)).Outlined(kInk, 3));
    c.RoundRect(10, 8, 86, 40, 10, Paint::Solid(Alpha(Color::White(), 0.35f)));
  }},
    {"item/tab_pressed", 214, 72, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); }},
    {"item/tab_unpressed", 214, 72, [](Canvas& c) { PaintButton(c, Hex(0x8a7a90)); }},
    {"item/page_selected", 124, 50, [](Canvas& c) { PaintButton(c, Hex(0xffd86a)); }},
    {"item/page_unselected", 124, 50, [](Canvas& c) { PaintButton(c, Hex(0xd8ccb4)); }},
    {"item/relic_lock", 336, 140, [](Canvas& c) {
    c.RoundRect(2, 2, 334, 138, 16, Paint::Solid(Alpha(Hex(0x201828), 0.75f)));
    PaintLock(c, 168, 56, 56);
  }},
    {"hud/call_icon", 32, 32, [](Canvas& c) {
    c.Circle(16, 16, 13, Lit(Hex(0xff3b30), 2.5f));
    c.Circle(12, 11, 4, Paint::Solid(Alpha(Color::White(), 0.6f)));
  }},
    {"icon/video", 64, 64, [](Canvas& c) {
    c.RoundRect(6, 14, 46, 50, 8, Lit(Hex(0xf4f4f4), 2.5f));
    const std::array<Vec2, 3> lens = {{{46, 32}, {60, 20}, {60, 44}}};
    c.Polygon(lens, Lit(Hex(0xf4f4f4), 2.5f));
    const std::array<Vec2, 3> play = {{{20, 22}, {20, 42}, {36, 32}}};
    c.Polygon(play, Paint::Solid(Hex(0xe0483a)));
  }},
    {"gacha/row", 340, 150, [](Canvas& c) { PaintPanel(c, Hex(0xf3e4c6), Hex(0xc8a060)); }},
    {"gacha/tile_cover", 96, 96, [](Canvas& c) {
    c.RoundRect(3, 3, 93, 93, 16, Paint::Gradient(Hex(0x6a4ab0), Hex(0x3a2a70)).Outlined(kInk, 3));
    PaintMenuGlyph(c, MenuGlyph::Question);
  }},
    {"shop/tab_selected", 214, 64, [](Canvas& c) { PaintButton(c, Hex(0xf5b82a)); }},
    {"shop/tab_unselected", 214, 64, [](Canvas& c) { PaintButton(c, Hex(0x8a7a90)); }},
    {"info/health", 64, 64, [](Canvas& c) {
    c.Circle(22, 24, 14, Lit(Hex(0xe8404a), 0));
    c.Circle(42, 24, 14, Lit(Hex(0xe8404a), 0));
    const std::array<Vec2, 3> tip = {{{9, 30}, {55, 30}, {32, 56}}};
    c.Polygon(tip, Lit(Hex(0xe8404a), 0));
  }},
    {"info/stamina", 64, 64, [](Canvas& c) {
    const std::array<Vec2, 6> bolt = {{{36, 4}, {14, 36}, {30, 36}, {24, 60}, {50, 26}, {34, 26}}};
    c.Polygon(bolt, Lit(Hex(0x8ad040), 2.5f));
  }},
    // The wind-up warning: a red burst with a white "!", a shape no hair or shirt has.
    {"fight/exclamation", 96, 96, [](Canvas& c) {
    c.Path(
        [](cairo_t* cr) {
          constexpr int kPoints = 12;
          for (int i = 0; i < 2 * kPoints; ++i) {
            const double a = std::numbers::pi * static_cast<double>(i) / kPoints - std::numbers::pi / 2;
            const double r = i % 2 == 0 ? 46 : 34;
            const double x = 48 + r * std::cos(a), y = 48 + r * std::sin(a);
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
          }
        },
        Paint::Gradient(Hex(0xff5a3a), Hex(0xd01e1e)).Outlined(kInk, 3));
    c.Path(
        [](cairo_t* cr) {
          cairo_move_to(cr, 40, 20);
          cairo_curve_to(cr, 40, 16, 56, 16, 56, 20);
          cairo_line_to(cr, 52, 58);
          cairo_curve_to(cr, 51, 62, 45, 62, 44, 58);
        },
        Paint::Solid(Color::White()).Outlined(kInk, 1.5f));
    c.Circle(48, 71, 6.5f, Paint::Solid(Color::White()).Outlined(kInk, 1.5f));
  }},
    // Round the parry button while the opponent winds up: a hot glow that says "now".
    {"fight/press_halo", 186, 106, [](Canvas& c) {
    for (int i = 6; i >= 1; --i) {
      const float grow = 3.0f * static_cast<float>(i);
      c.RoundRect(18 - grow, 18 - grow, 168 + grow, 88 + grow, 28 + grow,
                  Paint::Solid(Alpha(Hex(0xffb020), 0.16f)));
    }
    c.RoundRect(14, 14, 172, 92, 30, Paint::Solid(Color::Clear()).Outlined(Hex(0xfff070), 4));
  }},
    {"fight/radial_gauge", 128, 128, [](Canvas& c) { c.Circle(64, 64, 60, Paint::Gradient(Hex(0xffe070), Hex(0xff7020))); }},
    {"fight/vertical_gauge", 32, 128, [](Canvas& c) { c.RoundRect(0, 0, 32, 128, 10, Paint::Gradient(Hex(0xffe070), Hex(0xff5020))); }},
    {"tutorial/pointer", 64, 64, [](Canvas& c) {
    const std::array<Vec2, 7> hand = {{{20, 4}, {32, 4}, {32, 30}, {56, 34}, {52, 60}, {20, 60}, {14, 36}}};
    c.Polygon(hand, Lit(Hex(0xfff4e0), 3));
  }},
    // The same banner without words, under the title written in the player's language.
    {"title/banner", 512, 200, [](Canvas& c) { PaintLogo(c, "", ""); }},
};

// Block, hit, critical, super, ultra and beyond: the hotter the colour, the rarer the blow.
constexpr std::array<uint32_t, 6> kSparkTiers = {0xfff2a0, 0x80d8ff, 0xff9040, 0xff50d0, 0xb070ff, 0xffffff};
// The challenge's difficulty medals: bronze, silver, gold.
constexpr std::array<uint32_t, 3> kMedals = {0xc8803a, 0xc8d0d8, 0xf5c030};
// The gacha's boxes: weapon, costume, relic.
constexpr std::array<uint32_t, 3> kBoxHues = {0xe0483a, 0x3d8fe0, 0xa060e0};
// The title in the three languages the logo is drawn for; the others show the title as text.
constexpr std::array<std::string_view, 3> kLogoLanguages = {"kr", "en", "jp"};
constexpr std::array<const char*, 3> kLogoFamilies = {"Noto Serif CJK KR:bold", "DejaVu Serif:bold",
                                                      "Noto Serif CJK JP:bold"};

constexpr SpriteFamily kFamilies[] = {
    // One ground per stage for training and for a duel; the first training ground shows at once.
    {"bg/training/", kStages, kBackgroundWidth, kBackgroundHeight,
     [](Canvas& c, const SpriteContext&, int stage) { PaintBackground(c, stage, false); }, 1},
    {"bg/fight/", kStages, kBackgroundWidth, kBackgroundHeight,
     [](Canvas& c, const SpriteContext&, int stage) { PaintBackground(c, stage, true); }, 0},
    // Item icons on their rank's colour.
    {"icon/weapon/", kRanks, kIconSize, kIconSize,
     [](Canvas& c, const SpriteContext& context, int rank) {
       IconFrame(c, context.rankColors[static_cast<size_t>(rank)]);
       PaintSword(c, rank, 52, 48, 90, 45);
     },
     0},
    {"icon/costume/", kRanks, kIconSize, kIconSize,
     [](Canvas& c, const SpriteContext& context, int rank) {
       const Color color = context.rankColors[static_cast<size_t>(rank)];
       IconFrame(c, color);
       PaintChest(c, rank, color, kIconSize * 0.2f, kIconSize * 0.22f, kIconSize * 0.6f, kIconSize * 0.6f,
                  true);
     },
     0},
    {"icon/relic/", kRelics, kIconSize, kIconSize,
     [](Canvas& c, const SpriteContext&, int relic) { PaintRelic(c, relic); }, 0},
    // The challenge's difficulty medals, each on its ribbon.
    {"challenge/rank/", static_cast<int>(kMedals.size()), 64, 64,
     [](Canvas& c, const SpriteContext&, int rank) {
       c.RoundRect(22, 2, 42, 26, 3, Lit(Hex(0xd04040), 2));
       c.Circle(32, 38, 22, Lit(Hex(kMedals[static_cast<size_t>(rank)]), 3));
       c.Circle(32, 38, 13, Paint::Solid(Alpha(Color::White(), 0.35f)));
     },
     static_cast<int>(kMedals.size())},
    // A portrait per classic roster entry, with the look the fighter has in the arena.
    {"opponent/portrait/", game::roster_looks::kClassicEntries, kIconSize, kIconSize,
     [](Canvas& c, const SpriteContext&, int entry) { PaintPortrait(c, entry, AppearanceOf(entry)); }, 0},
    // The fight's effects.
    {"fight/blood/", 3, 64, 64, [](Canvas& c, const SpriteContext&, int i) { PaintBlood(c, i); }, 3},
    {"fight/spark/", static_cast<int>(kSparkTiers.size()), 96, 96,
     [](Canvas& c, const SpriteContext&, int i) { PaintSpark(c, Hex(kSparkTiers[static_cast<size_t>(i)])); },
     static_cast<int>(kSparkTiers.size())},
    {"gacha/box/", static_cast<int>(kBoxHues.size()), 160, 160,
     [](Canvas& c, const SpriteContext&, int box) {
       const Color hue = Hex(kBoxHues[static_cast<size_t>(box)]);
       c.Circle(80, 80, 74, Paint::Solid(Alpha(hue, 0.25f)));
       PaintTreasureChest(c);
       if (box == 0) PaintSword(c, 6, 112, 46, 60, 45);
       if (box == 1) PaintShieldGlyph(c, 118, 44, 44);
       if (box == 2) PaintGem(c, hue);
     },
     static_cast<int>(kBoxHues.size())},
    // The fever's flame; its second frame is the white flash it blinks with.
    {"fever/banner_", 2, 128, 128,
     [](Canvas& c, const SpriteContext&, int i) {
       const bool flash = i == 1;
       PaintFlame(c, 64, 124, 34, flash ? Color::White() : Hex(0xe8401a),
                  flash ? Color::White() : Hex(0xffb020));
       PaintFlame(c, 64, 120, 21, flash ? Color::White() : Hex(0xffc030),
                  flash ? Color::White() : Hex(0xfff0a0));
     },
     2},
    {"title/logo_", static_cast<int>(kLogoLanguages.size()), 512, 200,
     [](Canvas& c, const SpriteContext& context, int i) {
       PaintLogo(c, context.titles[static_cast<size_t>(i)], kLogoFamilies[static_cast<size_t>(i)]);
     },
     0, kLogoLanguages.data()},
};

}  // namespace

std::string SpriteFamily::Id(int index) const {
  std::string id(prefix);
  if (names != nullptr) {
    id += names[index];
  } else {
    id += std::to_string(index);
  }
  return id;
}

std::span<const SpritePainter> SpritePainters() {
  return kSprites;
}
std::span<const SpriteFamily> SpriteFamilies() {
  return kFamilies;
}

}  // namespace desktop
