// What one frame of drawing costs the desktop window: the busy arena (both fighters, the HUD and its
// bars, the fight buttons and their gauges, labels from the text cache), drawn by SDL's software
// renderer into an offscreen 720 x 1280 surface, so it runs without a display. A GPU renderer is
// faster; this is the ceiling a machine without one sees.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "desktop/app/art_content.h"
#include "desktop/art/art.h"
#include "desktop/render/font_library.h"
#include "desktop/render/letterbox.h"
#include "desktop/render/scene_renderer.h"
#include "desktop/render/text_cache.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/app/game_app.h"
#include "game/presentation/font_roles.h"

namespace {

// A busy arena on the software renderer: drawn, or only fingerprinted (what an unchanged frame costs the
// window: the walk that finds nothing changed, without drawing or presenting).
void BusyArena(benchmark::State& state, bool fingerprintOnly) {
  engine::Log::SetConsole(false);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::string error;
  const auto roles = game::FontRoles::Load(error);
  if (renderer == nullptr || TTF_Init() != 0 || !roles) {
    state.SkipWithError("no software renderer, font renderer or font roles");
    return;
  }
  {
    auto fonts = desktop::FontLibrary::Open(*roles, error);
    if (!fonts) {
      state.SkipWithError(error.c_str());
      return;
    }
    game::TextLayout layout(*roles);
    desktop::TextCache texts(renderer, layout);
    desktop::Art art(renderer, desktop::LoadArtContent());
    desktop::SceneRenderer scene(renderer, texts, &art);

    engine::ScriptedDevice device;
    auto app = game::GameApp::Create({}, device, error);
    app->Start();
    app->LoadGameScene();
    engine::Engine& engine = app->engine();
    engine.RunSeconds(2);
    // Mid-fight: a few blows landed, the opponent answering, numbers and bars moving.
    for (int blow = 0; blow < 6; ++blow) {
      if (engine::Node* attack = engine.Find("attackBtn"); attack != nullptr && attack->activeInHierarchy()) {
        auto* button = attack->GetComponent<engine::Button>();
        engine.QueueInput([button] { button->Tap(); });
      }
      engine.RunSeconds(0.25);
    }
    const desktop::Letterbox box(720, 1280);
    scene.SetDefaultFont(desktop::DefaultLabelFont());
    scene.Draw(engine, box);  // warms the text cache and the art's lazily made parts
    bench::AllocationReport report(state);
    for (auto _ : state) {
      scene.SetDefaultFont(desktop::DefaultLabelFont());  // as the window does before every frame
      if (fingerprintOnly) {
        benchmark::DoNotOptimize(scene.Fingerprint(engine, box));
      } else {
        scene.Draw(engine, box);
      }
      benchmark::DoNotOptimize(surface->pixels);
    }
    app.reset();
  }
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
void BM_DrawBusyArena(benchmark::State& state) {
  BusyArena(state, false);
}
BENCHMARK(BM_DrawBusyArena)->Unit(benchmark::kMillisecond);

void BM_FingerprintBusyArena(benchmark::State& state) {
  BusyArena(state, true);
}
BENCHMARK(BM_FingerprintBusyArena)->Unit(benchmark::kMicrosecond);

}  // namespace
