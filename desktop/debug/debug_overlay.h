#pragma once
// The F12 view for developers: every live manager's Inspect fields, the same ones the headless driver's
// `dump` prints, listed over the game in small type.

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace desktop {

class TextCache;

class DebugOverlay {
 public:
  DebugOverlay(SDL_Renderer* renderer, TextCache& texts) : renderer_(renderer), texts_(texts) {}

  void Toggle() { visible_ = !visible_; }
  bool visible() const { return visible_; }

  // Lines of "Kind (node): field=value ...", cut to `columns` characters each.
  static std::vector<std::string> Lines(const engine::Engine& engine, size_t columns);

  void Draw(const engine::Engine& engine, int outputW, int outputH);

 private:
  SDL_Renderer* renderer_;
  TextCache& texts_;
  bool visible_ = false;
};

}  // namespace desktop
