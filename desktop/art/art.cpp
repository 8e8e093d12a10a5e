#include "desktop/art/art.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "desktop/art/arena_painter.h"
#include "desktop/art/canvas.h"
#include "desktop/art/item_painter.h"
#include "desktop/art/opponent_look.h"
#include "desktop/art/palette.h"
#include "desktop/art/sprite_table.h"
#include "desktop/art/ui_painter.h"
#include "desktop/render/frame_fingerprint.h"
#include "engine/anim/animator.h"
#include "engine/anim/fighter_look.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "game/combat/roster_looks.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;

// A fighter's sword, painted lying along +x with room above and below for the glow of the top ranks.
constexpr int kWeaponWidth = 192, kWeaponHeight = 80;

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

}  // namespace

// What a fighter wears and how it looks, read from its body's look each frame.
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

Art::Art(SDL_Renderer* renderer, const ArtContent& content) : renderer_(renderer), titles_(content.titles) {
  if (content.rankColors.size() == rankColors_.size()) {
    std::copy(content.rankColors.begin(), content.rankColors.end(), rankColors_.begin());
  } else {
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
  auto paint = [this](std::string id, int w, int h, std::function<void(Canvas&)> painter, bool now) {
    if (now) {
      Canvas canvas(w, h);
      painter(canvas);
      Add(std::move(id), canvas.ToTexture(renderer_));
    } else {
      painters_[std::move(id)] = Painter{w, h, std::move(painter)};
    }
  };
  for (const SpritePainter& sprite : SpritePainters()) {
    paint(std::string(sprite.id), sprite.width, sprite.height, sprite.paint, sprite.atStart);
  }
  // The context refers to the art's own colours and titles, which outlive every painter.
  const SpriteContext context{std::span<const Color, kRanks>(rankColors_),
                              std::span<const std::string, 3>(titles_)};
  for (const SpriteFamily& family : SpriteFamilies()) {
    for (int i = 0; i < family.count; ++i) {
      paint(
          family.Id(i), family.width, family.height,
          [paint = family.paint, context, i](Canvas& c) { paint(c, context, i); }, i < family.atStart);
    }
  }
}

void Art::PaintFighterParts() {
  auto texture = [this](int w, int h, auto&& painter) {
    Canvas canvas(w, h);
    painter(canvas);
    return Texture(canvas.ToTexture(renderer_));
  };
  // White parts take their colour from the texture's colour modulation.
  // A limb swells at the muscle and narrows towards the hand or foot, in one smooth outline.
  limb_ = texture(96, 32, [](Canvas& c) {
    c.Path(
        [](cairo_t* cr) {
          cairo_move_to(cr, 16, 2.5);
          cairo_curve_to(cr, 36, 0.5, 56, 3.5, 80, 5.5);
          cairo_curve_to(cr, 94, 6.5, 94, 25.5, 80, 26.5);
          cairo_curve_to(cr, 56, 28.5, 36, 31.5, 16, 29.5);
          cairo_curve_to(cr, -2, 28.5, -2, 3.5, 16, 2.5);
        },
        Lit(Color::White(), 3));
    // A soft crease of light along the top, as on a rounded arm.
    c.Stroke(
        [](cairo_t* cr) {
          cairo_move_to(cr, 18, 9);
          cairo_curve_to(cr, 40, 7, 60, 9, 78, 11);
        },
        3.5f, Alpha(Color::White(), 0.35f));
  });
  // The chest: broad shoulders, a waist drawn in, a belt line; tinted with the fighter's cloth.
  torso_ = texture(96, 128, [](Canvas& c) {
    c.Path(
        [](cairo_t* cr) {
          cairo_move_to(cr, 22, 6);
          cairo_curve_to(cr, 38, 2, 58, 2, 74, 6);
          cairo_curve_to(cr, 90, 10, 94, 26, 90, 44);
          cairo_curve_to(cr, 86, 66, 78, 86, 80, 108);
          cairo_curve_to(cr, 80, 120, 70, 124, 48, 124);
          cairo_curve_to(cr, 26, 124, 16, 120, 16, 108);
          cairo_curve_to(cr, 18, 86, 10, 66, 6, 44);
          cairo_curve_to(cr, 2, 26, 6, 10, 22, 6);
        },
        Lit(Color::White(), 3));
    // The collar and the chest's fold, in ink; the belt across the waist.
    c.Stroke(
        [](cairo_t* cr) {
          cairo_move_to(cr, 34, 8);
          cairo_curve_to(cr, 40, 22, 56, 22, 62, 8);
        },
        3, Alpha(kInk, 0.55f));
    c.Stroke(
        [](cairo_t* cr) {
          cairo_move_to(cr, 30, 56);
          cairo_curve_to(cr, 40, 62, 56, 62, 66, 56);
        },
        2.5f, Alpha(kInk, 0.25f));
    c.Path(
        [](cairo_t* cr) {
          cairo_move_to(cr, 17, 98);
          cairo_curve_to(cr, 36, 104, 60, 104, 79, 98);
          cairo_line_to(cr, 80, 110);
          cairo_curve_to(cr, 60, 116, 36, 116, 16, 110);
        },
        Paint::Solid(Alpha(kInk, 0.45f)));
  });
  // The head faces right: a round crown, a jaw that narrows to the chin, an ear at the back, a blush.
  head_ = texture(112, 112, [](Canvas& c) {
    c.Ellipse(16, 62, 9, 12, Lit(Color::White(), 2.5f));
    c.Path(
        [](cairo_t* cr) {
          cairo_move_to(cr, 56, 5);
          cairo_curve_to(cr, 86, 5, 106, 26, 106, 54);
          cairo_curve_to(cr, 106, 82, 92, 104, 66, 107);
          cairo_curve_to(cr, 40, 110, 12, 94, 8, 62);
          cairo_curve_to(cr, 5, 30, 26, 5, 56, 5);
        },
        Lit(Color::White(), 3));
    c.Ellipse(16, 62, 4, 6, Paint::Solid(Alpha(kInk, 0.18f)));
    c.Ellipse(88, 72, 9, 5.5f, Paint::Solid(Alpha(Hex(0xff6a6a), 0.28f)));
  });
  hand_ = texture(32, 32, [](Canvas& c) { c.Circle(16, 16, 13, Lit(Color::White(), 2.5f)); });
  // A boot with a raised toe and a heel, the sole a darker band.
  boot_ = texture(64, 40, [](Canvas& c) {
    c.Path(
        [](cairo_t* cr) {
          cairo_move_to(cr, 8, 6);
          cairo_line_to(cr, 30, 6);
          cairo_curve_to(cr, 34, 14, 44, 14, 52, 16);
          cairo_curve_to(cr, 62, 18, 62, 34, 54, 34);
          cairo_line_to(cr, 8, 34);
          cairo_curve_to(cr, 3, 34, 4, 10, 8, 6);
        },
        Lit(Color::White(), 3));
    c.RoundRect(6, 29, 58, 34, 2, Paint::Solid(Alpha(kInk, 0.35f)));
  });
  // Hair: a cap over the crown with a swept fringe, and a strand of shine.
  hair_ = texture(112, 64, [](Canvas& c) {
    c.Path(
        [](cairo_t* cr) {
          cairo_move_to(cr, 6, 46);
          cairo_curve_to(cr, 2, 18, 28, 4, 58, 5);
          cairo_curve_to(cr, 88, 6, 110, 22, 106, 50);
          cairo_curve_to(cr, 98, 40, 90, 36, 80, 36);
          cairo_curve_to(cr, 74, 46, 62, 52, 48, 54);
          cairo_curve_to(cr, 54, 46, 54, 40, 50, 36);
          cairo_curve_to(cr, 34, 38, 20, 44, 6, 60);
        },
        Lit(Color::White(), 3));
    c.Stroke(
        [](cairo_t* cr) {
          cairo_move_to(cr, 30, 18);
          cairo_curve_to(cr, 44, 11, 60, 10, 74, 14);
        },
        4, Alpha(Color::White(), 0.45f));
  });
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
    // Each spike curves up and back to its tip, so spiky hair looks brushed, not cut from a saw.
    c.Path(
        [&spikes](cairo_t* cr) {
          cairo_move_to(cr, spikes[0].x, spikes[0].y);
          for (size_t i = 1; i < spikes.size(); ++i) {
            const Vec2 a = spikes[i - 1], b = spikes[i];
            const bool up = b.y < a.y;
            cairo_curve_to(cr, a.x + (b.x - a.x) * (up ? 0.2f : 0.6f), a.y + (b.y - a.y) * (up ? 0.7f : 0.1f),
                           b.x - (b.x - a.x) * (up ? 0.1f : 0.3f), b.y + (up ? 6.0f : -4.0f), b.x, b.y);
          }
        },
        Lit(Color::White(), 3));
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
          // The eye: a white, a dark iris looking ahead, a spark of light.
          c.Ellipse(x, 54, 7.5f, 9, Paint::Solid(Color::White()).Outlined(kInk, 1.5f));
          c.Ellipse(x + 2, 55, 5, 7, Paint::Solid(eyeColor));
          c.Circle(x + 3.5f, 51.5f, 2, Paint::Solid(Color::White()));
        }
        // A brow that arches, or frowns on the monsters.
        c.Stroke(
            [x, monster](cairo_t* cr) {
              cairo_move_to(cr, x - 8, monster ? 38 : 42);
              cairo_curve_to(cr, x - 3, monster ? 40 : 37, x + 3, monster ? 42 : 37, x + 8,
                             monster ? 46 : 41);
            },
            3, kInk);
      }
      if (face == 4 || face == 5 || face == 7) {
        c.Ellipse(76, 78, 11, 7, Paint::Solid(Hex(0x8a2030)).Outlined(kInk, 2));
      } else if (face == 6 || face == 8 || face == 11) {
        c.Ellipse(76, 80, 7, 9, Paint::Solid(Hex(0x5a1020)).Outlined(kInk, 2));
      } else {
        // A mouth that curves with the mood of the frame.
        const float bend = static_cast<float>(face % 4) - 1.5f;
        c.Stroke(
            [bend](cairo_t* cr) {
              cairo_move_to(cr, 67, 79);
              cairo_curve_to(cr, 72, 79 + bend * 2, 80, 79 + bend * 2, 85, 79);
            },
            3, kInk);
      }
    }));
  }
}

Art::Look Art::LookOf(const engine::Node& body) const {
  const auto* fighter = body.GetComponent<engine::FighterLook>();
  if (fighter == nullptr) return Look{};
  return fighter->opponent ? OpponentLook(*fighter) : PlayerLook(*fighter);
}

Art::Look Art::PlayerLook(const engine::FighterLook& fighter) const {
  Look look;
  const int costume = std::clamp(fighter.costume, 0, kRanks - 1);
  look.costume = costume;
  look.cloth = CostumeOf(costume, rankColors_[static_cast<size_t>(costume)]).main;
  look.weapon = std::clamp(fighter.weapon, 0, kRanks - 1);
  look.face = fighter.face;
  look.sweat = fighter.sweat;
  return look;
}

Art::Look Art::OpponentLook(const engine::FighterLook& fighter) const {
  Look look;
  // The portraits of the darker tiers repeat the first forty entries, and so do their looks.
  const int entry = std::max(0, fighter.entry) % game::roster_looks::kPortraitsPerTier;
  const Appearance appearance = AppearanceOf(entry);
  look.skin = appearance.skin;
  look.cloth = appearance.cloth;
  look.hair = appearance.hair;
  look.hairStyle = appearance.hairStyle;
  look.beard = appearance.beard;
  // Frame 0 is bare-handed; frame n carries weapon n - 1, the top rank for the entries beyond it.
  look.weapon = std::min(fighter.weapon - 1, kRanks - 1);
  look.face = fighter.face;
  look.tint = fighter.tint;
  look.aura = fighter.aura;
  look.auraColor = fighter.auraColor;
  return look;
}

void Art::DrawFighter(const engine::Node& body, SDL_FPoint feet, float scale, bool mirrored) {
  const auto* animator = body.GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  pose_.assign(animator->jointCount(), engine::JointPose{});
  animator->SamplePose(pose_);
  DrawLook(LookOf(body), pose_, feet, scale, mirrored);
}

void Art::AddFighter(const engine::Node& body, FrameFingerprint& fingerprint) {
  const auto* animator = body.GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  pose_.assign(animator->jointCount(), engine::JointPose{});
  animator->SamplePose(pose_);
  for (const engine::JointPose& joint : pose_) {
    fingerprint.Add(joint.x);
    fingerprint.Add(joint.y);
    fingerprint.Add(joint.rotation);
  }
  const Look look = LookOf(body);
  for (const Color& c : {look.skin, look.cloth, look.hair, look.tint, look.auraColor}) fingerprint.Add(c);
  for (int v : {look.costume, look.weapon, look.face, look.sweat, look.hairStyle}) fingerprint.Add(v);
  fingerprint.Add(look.beard);
  fingerprint.Add(look.aura);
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
