// Start-up costs of the desktop's media: painting every sprite and the fighters' parts, and
// synthesizing every sound of content/sounds.json. Together they must stay well inside the 300 ms the
// window may take to show its first frame. Plus what runs every frame: one fighter drawn (twice a
// frame) and the audio's look at the scene's sound channels.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/alloc_counter.h"
#include "desktop/app/art_content.h"
#include "desktop/art/art.h"
#include "desktop/audio/audio_out.h"
#include "desktop/audio/sound_bank.h"
#include "desktop/audio/synthesizer.h"
#include "engine/anim/animator.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/app/game_app.h"
#include "game/content/game_content.h"

namespace {

// The software renderer on a surface: no display needed, and the slowest renderer the art may meet.
struct SoftwareRenderer {
  SoftwareRenderer() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SoftwareRenderer() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

void BM_ArtPaintsEverySprite(benchmark::State& state) {
  SoftwareRenderer target;
  for (auto _ : state) {
    desktop::Art art(target.renderer, desktop::LoadArtContent());
    benchmark::DoNotOptimize(art.Sprite("bg/fight/7"));
  }
}
BENCHMARK(BM_ArtPaintsEverySprite)->Unit(benchmark::kMillisecond);

void BM_SynthesizeEverySound(benchmark::State& state) {
  std::string error;
  std::vector<std::string> problems;
  const auto bank = desktop::SoundBank::Load(error, problems);
  if (!bank) {
    state.SkipWithError(error.c_str());
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (const auto& [id, sound] : bank->clips()) {
      auto pcm = desktop::Synthesizer::ToPcm16(desktop::Synthesizer::Render(sound));
      seconds += static_cast<double>(pcm.size()) / desktop::Synthesizer::kSampleRate;
      benchmark::DoNotOptimize(pcm.data());
    }
  }
  state.counters["sound_s"] = seconds;
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

// One fighter in mid-swing: the pose sampled and its parts placed, on the software renderer.
void BM_DrawFighter(benchmark::State& state) {
  SoftwareRenderer target;
  desktop::Art art(target.renderer, desktop::LoadArtContent());
  std::string error;
  auto content = game::GameContent::Load(error);
  if (!content) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine engine;
  engine::Node body("Player", engine);
  auto& animator = body.AddComponent<engine::Animator>(content->animations.player);
  animator.Play(engine::Animator::StringToHash("Attack1"));
  animator.Advance(0.2f);
  bench::AllocationReport report(state);
  for (auto _ : state) art.DrawFighter(body, SDL_FPoint{360, 800}, 1, false);
}
BENCHMARK(BM_DrawFighter)->Unit(benchmark::kMicrosecond);

// The audio's once-a-frame walk over the game scene's channels, on OpenAL's null output (no sound
// card needed): with nothing new to start it only compares counters and sets gains.
void BM_AudioSyncGameScene(benchmark::State& state) {
  engine::Log::SetConsole(false);
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto audio = desktop::AudioOut::Open();
  if (audio->silent()) {
    state.SkipWithError("OpenAL has no null output here");
    return;
  }
  audio->FinishLoading();
  engine::ScriptedDevice device;
  std::string error;
  auto app = game::GameApp::Create({}, device, error);
  app->Start();
  app->LoadGameScene();
  for (int i = 0; i < 120; ++i) app->engine().Step();
  const engine::Node& root = app->engine().activeScene()->root();
  audio->Sync(root);
  bench::AllocationReport report(state);
  for (auto _ : state) audio->Sync(root);
}
BENCHMARK(BM_AudioSyncGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
