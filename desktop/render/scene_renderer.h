#pragma once
// Draws the game's scene tree every frame, layer by layer (engine::VisitInDrawOrder), each node centred
// on its world position (parents before children, inactive subtrees skipped), images through the
// art's sprites, labels through the text cache, the two fighters through the art, the arena moved by the
// camera's shake. Where the pointer lands is found from the same tree by engine::PointerTargets, which
// walks it in this order.

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "desktop/render/frame_fingerprint.h"
#include "desktop/render/letterbox.h"
#include "engine/math/vector.h"

namespace engine {
class Engine;
class Image;
class Node;
class Text;
}  // namespace engine

namespace desktop {

class Art;
class TextCache;

class SceneRenderer {
 public:
  // `art` may be null: every sprite then shows as a plain rectangle in its image's colour.
  SceneRenderer(SDL_Renderer* renderer, TextCache& texts, Art* art);

  // Clears the output and draws the canvas into `box`.
  void Draw(engine::Engine& engine, const Letterbox& box);
  // Walks the tree as Draw does without drawing anything: the fingerprint of what Draw would show.
  uint64_t Fingerprint(engine::Engine& engine, const Letterbox& box);
  // The font of labels without one of their own: the plain font of the player's language, which the
  // window hands over before each frame. Empty: the font library's default.
  void SetDefaultFont(std::string_view font) {
    if (font != defaultFont_) defaultFont_ = font;
  }

 private:
  void Walk(engine::Engine& engine, const Letterbox& box);
  struct Place {
    engine::Vec3 position;  // world, design units
    engine::Vec3 scale;
  };
  void DrawImage(const engine::Node& node, const engine::Image& image, const Place& place,
                 engine::Vec3 shift);
  void DrawText(const engine::Text& text, const Place& place, engine::Vec3 shift);
  void DrawFighter(const engine::Node& body, const Place& place, engine::Vec3 shift);
  void FillRect(const SDL_FRect& rect, SDL_Color color);
  void Placeholder(const SDL_FRect& rect, SDL_Color color);
  void FillCircle(float x, float y, float radius, SDL_Color color);
  void DrawRadial(SDL_Texture* texture, const SDL_FRect& rect, float amount, SDL_Color color);

  SDL_Renderer* renderer_;
  TextCache& texts_;
  Art* art_;
  Letterbox box_;
  FrameFingerprint* fingerprint_ = nullptr;  // set while Fingerprint walks: nothing is drawn then
  std::string defaultFont_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace desktop
