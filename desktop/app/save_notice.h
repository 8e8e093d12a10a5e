#pragma once
// The strip across the top of the window that tells the player their progress is not reaching the
// disk (a full disk, a save folder that went away). The store keeps retrying every frame; the strip
// goes as soon as a save works again.

#include <SDL.h>

#include <string>

namespace engine {
class PrefStore;
}

namespace desktop {

class TextCache;

class SaveNotice {
 public:
  SaveNotice(SDL_Renderer* renderer, TextCache& texts) : renderer_(renderer), texts_(texts) {}

  // The notice's words for a store's problem; empty while saves work.
  static std::string Message(const engine::PrefStore* store);

  void Draw(const engine::PrefStore* store, int outputW, int outputH);

 private:
  SDL_Renderer* renderer_;
  TextCache& texts_;
};

}  // namespace desktop
