#pragma once
// The desktop window around the game: an SDL window and renderer, the fonts, art and audio, the scene
// renderer, the input router and the debug overlay. It runs the game in real time, or a driver script
// with every frame drawn, and saves screenshots of the frame.

#include <SDL.h>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "desktop/app/save_notice.h"
#include "desktop/debug/debug_overlay.h"
#include "desktop/input/input_router.h"
#include "desktop/render/font_library.h"
#include "desktop/render/scene_renderer.h"
#include "desktop/render/text_cache.h"
#include "driver/layout/text_layout.h"
#include "engine/ui/pointer_targets.h"

namespace engine {
class Device;
class Engine;
}  // namespace engine
namespace game {
class Driver;
class GameApp;
}  // namespace game

namespace desktop {

class Art;
class AudioOut;

// The application id: the window class, and the name of the installed .desktop file and icon.
inline constexpr const char* kDesktopAppId = "io.arenhold.Arenhold";

struct ShellOptions {
  int width = 540, height = 960;  // window points
  bool fullscreen = false;
};

class Shell {
 public:
  // Null with `error` set: no display, no renderer, or a font family that is not installed.
  static std::unique_ptr<Shell> Open(const ShellOptions& options, std::string& error);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // The game in real time until the game asks to quit or the window closes; the store is saved.
  void Play(game::GameApp& app, engine::Device& device);

  // Runs a driver script, drawing every frame it runs; `screenshot FILE` saves the frame. Answers 0, or
  // 1 when a command failed; a closed window ends the script with 1.
  int RunScript(game::Driver& driver, std::istream& script, std::ostream& out);

  // Draws one frame of `engine` and shows it; with `screenshot` it also saves that frame as PNG.
  bool DrawFrame(engine::Engine& engine, const std::filesystem::path* screenshot, std::string& error);
  // Draws and shows the frame only when it would look different from the one on screen (or the window
  // needs it drawn again); true when it drew.
  bool DrawIfChanged(engine::Engine& engine);

  // Frames presented and frames found unchanged since the window opened.
  int64_t framesDrawn() const { return framesDrawn_; }
  int64_t framesSkipped() const { return framesSkipped_; }

 private:
  Shell() = default;
  // Handles the window's events; false once the window was closed. Game input only with `engine`.
  bool PumpEvents(engine::Engine* engine);
  void ToggleFullscreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool ttf_ = false;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<game::TextLayout> layout_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<Art> art_;
  std::unique_ptr<AudioOut> audio_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<DebugOverlay> overlay_;
  std::unique_ptr<SaveNotice> saveNotice_;
  InputRouter input_;
  engine::PointerTargets hitTest_;
  int outputW_ = 1, outputH_ = 1;
  int viewportW_ = 0, viewportH_ = 0;
  int windowedW_ = 540, windowedH_ = 960;  // the size to return to when full screen ends  // the output size
                                           // the renderer's viewport was last set for
  bool minimized_ = false;
  bool redraw_ = true;  // the window lost its picture (shown, exposed, resized) or the overlay changed
  uint64_t shownFingerprint_ = 0;  // of the frame on screen
  int64_t framesDrawn_ = 0, framesSkipped_ = 0;
  bool closed_ = false;
};

}  // namespace desktop
