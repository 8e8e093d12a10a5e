#pragma once
// Turns SDL's mouse, touch and keyboard events into the game's input: pointers press, release and click
// the button they hit (each finger on its own, so one thumb attacks while the other parries), drag
// sliders, and the keys stand in for the fight buttons and the device's back key. A key presses its button
// as a pointer at the button's centre would, so a panel, dialog or lock over it stops the key too.
// Everything is queued on the engine, which delivers it in the next frame's input step.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <span>

#include "desktop/render/letterbox.h"
#include "engine/ui/pointer_area.h"

namespace engine {
class Engine;
}

namespace desktop {

class InputRouter {
 public:
  // Where the canvas is, and how many output pixels one window point (the mouse's unit) spans.
  void SetView(const Letterbox& box, float pixelsPerPointX, float pixelsPerPointY, int outputW, int outputH);

  // Handles pointer and game-key events; answers false for events it leaves to others.
  bool Handle(const SDL_Event& event, engine::Engine& engine, std::span<const engine::PointerArea> areas);

  // Drops every held pointer without releasing it: the game it belonged to is gone.
  void Forget() { held_.clear(); }

 private:
  struct Held {
    engine::Button* button = nullptr;
    engine::Slider* slider = nullptr;
    engine::PointerArea area;
  };
  static constexpr int64_t kMouse = -1;
  static constexpr int64_t kParryKey = -2;

  void Down(int64_t pointer, float px, float py, engine::Engine& engine,
            std::span<const engine::PointerArea> areas);
  void Move(int64_t pointer, float px, float py, engine::Engine& engine);
  void Up(int64_t pointer, float px, float py, engine::Engine& engine,
          std::span<const engine::PointerArea> areas);
  void TapNamed(engine::Engine& engine, const char* name, std::span<const engine::PointerArea> areas);

  Letterbox box_;
  float pixelsPerPointX_ = 1, pixelsPerPointY_ = 1;
  int outputW_ = 1, outputH_ = 1;
  std::map<int64_t, Held> held_;
  int parryKeys_ = 0;  // K and both Shift keys hold the parry together
};

}  // namespace desktop
