#include "desktop/app/shell.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

#include "desktop/app/script_line.h"
#include "desktop/art/art.h"
#include "desktop/audio/audio_out.h"
#include "desktop/shot/png_file.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "game/app/game_app.h"
#include "game/driver/driver.h"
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
  // Without a display SDL may fall back on its offscreen drivers: a window nobody sees is no game.
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && unset("SDL_VIDEODRIVER")) {
    error =
        "no display available (SDL found only its offscreen driver); the headless driver arenhold-cli "
        "runs without one";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  shell->window_ = SDL_CreateWindow("The Arenhold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(options.width, 90), std::max(options.height, 160), flags);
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
  shell->texts_ = std::make_unique<TextCache>(shell->renderer_, *shell->fonts_);
  shell->art_ = std::make_unique<Art>(shell->renderer_);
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
  fonts_.reset();
  if (ttf_) TTF_Quit();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Shell::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Shell::PumpEvents(engine::Engine* engine) {
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  int pointsW = 1, pointsH = 1;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  const Letterbox box(outputW_, outputH_);
  input_.SetView(box, static_cast<float>(outputW_) / static_cast<float>(std::max(pointsW, 1)),
                 static_cast<float>(outputH_) / static_cast<float>(std::max(pointsH, 1)), outputW_, outputH_);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
        if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
          minimized_ = false;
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
          break;
        }
        [[fallthrough]];
      default:
        if (engine != nullptr) input_.Handle(event, *engine, scene_->areas());
        break;
    }
  }
  return !closed_;
}

bool Shell::DrawFrame(engine::Engine& engine, const std::filesystem::path* screenshot, std::string& error) {
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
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
  return saved;
}

void Shell::Play(game::GameApp& app, engine::Device& device) {
  engine::Engine& engine = app.engine();
  Uint64 last = SDL_GetPerformanceCounter();
  const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  bool keepAwake = false;
  std::string error;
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
    // Minimized, the game goes on (idle gold keeps coming) but nothing is drawn or paced by vsync.
    if (minimized_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
      SDL_Delay(16);
    } else {
      DrawFrame(engine, nullptr, error);
    }
  }
  input_.Forget();
  engine.Quit();
}

int Shell::RunScript(game::Driver& driver, std::istream& script, std::ostream& out) {
  driver.SetFrameHook([this, &driver] {
    PumpEvents(nullptr);
    SyncAudio(audio_.get(), driver.app().engine());
    std::string error;
    if (!minimized_) DrawFrame(driver.app().engine(), nullptr, error);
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
