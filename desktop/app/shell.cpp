#include "desktop/app/shell.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <vector>

#include "desktop/app/art_content.h"
#include "desktop/app/script_line.h"
#include "desktop/app/stop_signals.h"
#include "desktop/art/art.h"
#include "desktop/audio/audio_out.h"
#include "desktop/shot/png_file.h"
#include "driver/driver.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "game/app/game_app.h"
#include "game/presentation/font_roles.h"

namespace desktop {
namespace {

// The longest step a frame may feed the game: after a stall (a dragged window, a debugger) the fight
// resumes where it was instead of jumping ahead.
constexpr double kMaxFrameSeconds = 0.1;

// Sounds follow the frame that started them; the audio walks the persistent objects and the scene.
void SyncAudio(AudioOut* audio, engine::Engine& engine) {
  if (audio != nullptr) audio->Sync(engine.persistentRoot());
}

}  // namespace

std::unique_ptr<Shell> Shell::Open(const ShellOptions& options, std::string& error) {
  // The window class and the Wayland app id name the installed .desktop file, so desktops show its icon.
  SDL_SetHint(SDL_HINT_APP_NAME, kDesktopAppId);
  setenv("SDL_VIDEO_X11_WMCLASS", kDesktopAppId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopAppId, 0);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Our own handlers end the game on SIGTERM, SIGINT and SIGHUP alike (SDL's cover only two).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || value[0] == '\0';
  };
  // Asked first, so SDL's video back ends do not print their own complaints before our one line.
  if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
    error =
        "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set); the headless driver "
        "arenhold-cli runs without one";
    return nullptr;
  }
  std::unique_ptr<Shell> shell(new Shell());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = fmt::format("no display available ({}); the headless driver arenhold-cli runs without one",
                        SDL_GetError());
    return nullptr;
  }
  StopSignals::Install();
  // Without a display SDL may fall back on its offscreen drivers: a window nobody sees is no game.
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && unset("SDL_VIDEODRIVER")) {
    error =
        "no display available (SDL found only its offscreen driver); the headless driver arenhold-cli "
        "runs without one";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  shell->windowedW_ = std::max(options.width, 90);
  shell->windowedH_ = std::max(options.height, 160);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = shell->windowedW_, h = shell->windowedH_;
  SDL_Rect display{};
  if (options.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
    // Made at the screen's size from the start: without a window manager (a kiosk, Xvfb) nobody else
    // would resize it, and SDL would believe in a size the window never got.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    x = display.x, y = display.y, w = display.w, h = display.h;
  }
  shell->window_ = SDL_CreateWindow("The Arenhold", x, y, w, h, flags);
  if (shell->window_ == nullptr) {
    error = fmt::format("no display available ({}); the headless driver arenhold-cli runs without one",
                        SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(shell->window_, 90, 160);
  shell->renderer_ =
      SDL_CreateRenderer(shell->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (shell->renderer_ == nullptr) shell->renderer_ = SDL_CreateRenderer(shell->window_, -1, 0);
  if (shell->renderer_ == nullptr) {
    error = fmt::format("cannot draw in the window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_GetRendererOutputSize(shell->renderer_, &shell->outputW_, &shell->outputH_);
  if (TTF_Init() != 0) {
    error = fmt::format("cannot start the font renderer: {}", TTF_GetError());
    return nullptr;
  }
  shell->ttf_ = true;
  const auto roles = game::FontRoles::Load(error);
  if (!roles) return nullptr;
  shell->fonts_ = FontLibrary::Open(*roles, error);
  if (!shell->fonts_) return nullptr;
  shell->layout_ = std::make_unique<game::TextLayout>(*roles);
  shell->texts_ = std::make_unique<TextCache>(shell->renderer_, *shell->layout_);
  shell->art_ = std::make_unique<Art>(shell->renderer_, LoadArtContent());
  shell->audio_ = AudioOut::Open();
  shell->scene_ = std::make_unique<SceneRenderer>(shell->renderer_, *shell->texts_, shell->art_.get());
  shell->overlay_ = std::make_unique<DebugOverlay>(shell->renderer_, *shell->texts_);
  shell->saveNotice_ = std::make_unique<SaveNotice>(shell->renderer_, *shell->texts_);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(shell->renderer_, &info);
  engine::Log::Info("[Desktop] window {}x{} points, {}x{} pixels, renderer {}", options.width, options.height,
                    shell->outputW_, shell->outputH_, info.name != nullptr ? info.name : "?");
  return shell;
}

Shell::~Shell() {
  overlay_.reset();
  saveNotice_.reset();
  scene_.reset();
  audio_.reset();
  art_.reset();
  texts_.reset();
  layout_.reset();
  fonts_.reset();
  if (ttf_) TTF_Quit();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Shell::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  // The window takes the screen's size itself, as at start: a window manager may not be there to do it.
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  }
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Shell::PumpEvents(engine::Engine* engine) {
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  int pointsW = 1, pointsH = 1;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  const Letterbox box(outputW_, outputH_);
  input_.SetView(box, static_cast<float>(outputW_) / static_cast<float>(std::max(pointsW, 1)),
                 static_cast<float>(outputH_) / static_cast<float>(std::max(pointsH, 1)), outputW_, outputH_);
  // What the pointer and the fight keys reach, from the tree as it stands; found once per batch of
  // events and only when one needs it.
  bool collected = false;
  auto areas = [&]() -> std::span<const engine::PointerArea> {
    if (!collected && engine != nullptr) hitTest_.Collect(*engine);
    collected = true;
    return hitTest_.areas();
  };
  if (StopSignals::Requested() && !closed_) {
    engine::Log::Info("[Desktop] Signal {} received: closing as the window would", StopSignals::Which());
    closed_ = true;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          minimized_ = true;
          // Put away: the game goes on, but its progress is flushed to disk as on a focus loss.
          if (engine != nullptr) engine->SetPaused(true);
        }
        if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
          minimized_ = false;
          if (engine != nullptr) engine->SetPaused(false);
        }
        // What was on screen is gone or has the wrong size: the next frame is drawn whatever it shows.
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            redraw_ = true;
            break;
          default:
            break;
        }
        if (engine != nullptr && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine->SetFocus(true);
        if (engine != nullptr && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine->SetFocus(false);
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
          ToggleFullscreen();
          break;
        }
        if (event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
          overlay_->Toggle();
          redraw_ = true;
          break;
        }
        [[fallthrough]];
      default:
        if (engine != nullptr) input_.Handle(event, *engine, areas());
        break;
    }
  }
  return !closed_;
}

bool Shell::DrawFrame(engine::Engine& engine, const std::filesystem::path* screenshot, std::string& error) {
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  scene_->SetDefaultFont(DefaultLabelFont());
  scene_->Draw(engine, Letterbox(outputW_, outputH_));
  overlay_->Draw(engine, outputW_, outputH_);
  saveNotice_->Draw(engine.prefs(), outputW_, outputH_);
  bool saved = true;
  if (screenshot != nullptr) {
    // Read before presenting: after the swap the back buffer's content is undefined.
    std::vector<uint8_t> pixels(static_cast<size_t>(outputW_) * static_cast<size_t>(outputH_) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), outputW_ * 4) !=
        0) {
      error = fmt::format("cannot read the frame: {}", SDL_GetError());
      saved = false;
    } else {
      for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window has no transparency
      std::error_code ignored;
      if (screenshot->has_parent_path())
        std::filesystem::create_directories(screenshot->parent_path(), ignored);
      saved = WritePng(*screenshot, outputW_, outputH_, pixels, error);
    }
  }
  SDL_RenderPresent(renderer_);
  ++framesDrawn_;
  return saved;
}

bool Shell::DrawIfChanged(engine::Engine& engine) {
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  // The overlay lists values that change without changing the scene: while shown, every frame draws.
  scene_->SetDefaultFont(DefaultLabelFont());
  const uint64_t fingerprint = scene_->Fingerprint(engine, Letterbox(outputW_, outputH_));
  if (!redraw_ && !overlay_->visible() && fingerprint == shownFingerprint_) {
    ++framesSkipped_;
    return false;
  }
  std::string error;
  DrawFrame(engine, nullptr, error);
  shownFingerprint_ = fingerprint;
  redraw_ = false;
  return true;
}

void Shell::Play(game::GameApp& app, engine::Device& device) {
  engine::Engine& engine = app.engine();
  Uint64 last = SDL_GetPerformanceCounter();
  const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 frameStart = last;
  bool keepAwake = false;
  while (PumpEvents(&engine) && !device.QuitRequested()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::clamp(static_cast<double>(now - last) / frequency, 0.0, kMaxFrameSeconds);
    last = now;
    engine.Frame(dt, dt);
    SyncAudio(audio_.get(), engine);
    if (device.KeepAwake() != keepAwake) {
      keepAwake = device.KeepAwake();
      keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    // Minimized, the game goes on (idle gold keeps coming) but nothing is drawn. Otherwise a frame is
    // drawn when it would look different from the one on screen.
    if (!minimized_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) == 0) DrawIfChanged(engine);
    // Paced at the game's target frame rate whether it drew or not: vsync paces only what is presented,
    // and an unchanged frame presents nothing.
    const int fps = std::clamp(device.TargetFrameRate() > 0 ? device.TargetFrameRate() : 60, 10, 240);
    const Uint64 period = static_cast<Uint64>(frequency / fps);
    const Uint64 spent = SDL_GetPerformanceCounter() - frameStart;
    if (spent < period) {
      const auto ms = static_cast<Uint32>(static_cast<double>(period - spent) * 1000.0 / frequency);
      if (ms > 0) SDL_Delay(ms);
    }
    frameStart = SDL_GetPerformanceCounter();
  }
  input_.Forget();
  engine::Log::Info("[Desktop] {} frames drawn, {} unchanged frames not drawn", framesDrawn_, framesSkipped_);
  engine.Quit();
}

int Shell::RunScript(game::Driver& driver, std::istream& script, std::ostream& out) {
  driver.SetFrameHook([this, &driver] {
    PumpEvents(nullptr);
    SyncAudio(audio_.get(), driver.app().engine());
    if (!minimized_) DrawIfChanged(driver.app().engine());
  });
  int result = 0;
  std::string line;
  while (!closed_ && std::getline(script, line)) {
    if (const auto shot = ParseScreenshotLine(line)) {
      std::string error;
      if (shot->path.empty()) {
        error = "usage: screenshot FILE.png";
      } else if (!driver.running()) {
        error = "the game is not running: it failed to restart";
      } else {
        const std::filesystem::path path = shot->path;
        if (DrawFrame(driver.app().engine(), &path, error)) {
          const nlohmann::json answer{{"screenshot", shot->path}, {"width", outputW_}, {"height", outputH_}};
          out << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        }
      }
      if (!error.empty()) {
        out << nlohmann::json{{"error", error}}.dump() << '\n';
        result = 1;
      }
    } else if (!driver.Execute(line, out)) {
      result = 1;
    }
    if (driver.running() && driver.QuitIfAsked(out)) break;  // confirmed quit: the window closes too
    out.flush();
    PumpEvents(nullptr);
  }
  driver.SetFrameHook(nullptr);
  if (closed_) {
    out << nlohmann::json{{"error", "the window was closed before the script ended"}}.dump() << '\n';
    return 1;
  }
  return result;
}

}  // namespace desktop
