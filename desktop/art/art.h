#pragma once
// The game's pictures, drawn by code at start: every sprite id the scenes use, and the fighters.
// Sprites are painted once on the CPU (Canvas) and kept as textures by id, the big families (grounds,
// portraits, item icons) when first asked for; fighters are put together every frame from part textures
// placed at the joints of the animator's pose.

#include <SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/math/vector.h"
#include "engine/ui/color.h"

namespace engine {
class FighterLook;
class Node;
}  // namespace engine

namespace desktop {

class Canvas;
class FrameFingerprint;

// What the pictures take from the game's content, read once by the window before it paints them.
struct ArtContent {
  // The item catalogue's thirty rank colours; without them (an unreadable catalogue) the ranks take
  // built-in colours.
  std::vector<engine::Color> rankColors;
  // The game's name as the localization table writes it in Korean, English and Japanese.
  std::array<std::string, 3> titles = {"The Arenhold", "The Arenhold", "The Arenhold"};
};

class Art {
 public:
  // Generates every texture; fast enough for start-up (<300 ms).
  Art(SDL_Renderer* renderer, const ArtContent& content);
  ~Art();
  Art(const Art&) = delete;
  Art& operator=(const Art&) = delete;

  // The texture for a sprite id ("icon/weapon/12", "hud/bar_fill"); nullptr for "" and for an unknown id
  // (an unknown id is logged once). Textures are drawn stretched to the Image's width x height.
  SDL_Texture* Sprite(std::string_view id);
  // Draws the fighter whose body node is `body` (it has an engine::Animator; the pose comes from
  // Animator::SamplePose with the controller's joints). `feet` is the body's origin in window pixels,
  // `scale` window pixels per design unit, `mirrored` true for the one facing left (the opponent).
  // The costume and weapon ranks, the opponent's entry, face and sweat frames, tint and aura come from
  // the body's engine::FighterLook, which the game keeps current; a body without one is drawn plain.
  void DrawFighter(const engine::Node& body, SDL_FPoint feet, float scale, bool mirrored);
  // Adds to `fingerprint` all that DrawFighter would read: the pose and the look.
  void AddFighter(const engine::Node& body, FrameFingerprint& fingerprint);

  // Every id Sprite() resolves, for tools and tests.
  std::vector<std::string> SpriteIds() const;

 private:
  struct Painter {
    int width, height;
    std::function<void(Canvas&)> paint;
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };
  using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;
  struct Look;

  void Add(std::string id, SDL_Texture* texture);
  void PaintSprites();
  void PaintFighterParts();
  Look LookOf(const engine::Node& body) const;
  Look PlayerLook(const engine::FighterLook& fighter) const;
  Look OpponentLook(const engine::FighterLook& fighter) const;
  void DrawLook(Look look, std::span<const engine::JointPose> pose, SDL_FPoint feet, float scale,
                bool mirrored);

  SDL_Renderer* renderer_;
  std::array<engine::Color, 30> rankColors_{};
  std::array<std::string, 3> titles_;
  std::unordered_map<std::string, Texture> sprites_;
  std::unordered_map<std::string, Painter> painters_;  // pictures painted when first asked for
  std::unordered_set<std::string> warned_;
  std::vector<engine::JointPose> pose_;  // reused every frame

  // Fighter parts, painted white or in neutral tones so they can be tinted per fighter.
  Texture limb_, torso_, head_, hand_, boot_, hair_, spikes_, beard_, helmet_, shadow_, sweat_, aura_;
  std::vector<Texture> weapons_;  // by weapon rank, 0 to 29
  std::vector<Texture> torsos_;   // by costume rank, 0 to 29
  std::vector<Texture> faces_;    // by face frame
};

}  // namespace desktop
