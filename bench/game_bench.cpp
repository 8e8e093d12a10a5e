// The big-number display runs several times per frame for the HUD; the start of a headless game is what
// every scripted run and simulator pays once. Both are measured with their heap allocations.

#include <benchmark/benchmark.h>

#include <array>
#include <limits>
#include <string>

#include "bench/alloc_counter.h"
#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/text/culture.h"
#include "engine/ui/button.h"
#include "game/app/game_app.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/big_number.h"
#include "game/presentation/ui_manager.h"

namespace {

// Gold, EXP and hit points as the HUD shows them over a long game.
constexpr std::array<double, 8> kValues = {0, 999, 12345, 999950, 4.2e9, 2.5e16, -5000, 1.63e20};

void BM_ChangeNumber(benchmark::State& state) {
  const engine::Culture culture = engine::Culture::FromName("en-US");
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    std::string text = game::ChangeNumber(kValues[i++ % kValues.size()], culture);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChangeNumber);

// The rule divides by 1000 once per unit, so the cost grows with the value: 10^93 takes 31 divisions,
// the largest double 102.
void BM_ChangeNumberHuge(benchmark::State& state) {
  const engine::Culture culture = engine::Culture::FromName("en-US");
  const double value = state.range(0) == 0 ? 1e93 : std::numeric_limits<double>::max();
  bench::AllocationReport report(state);
  for (auto _ : state) {
    std::string text = game::ChangeNumber(value, culture);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChangeNumberHuge)->Arg(0)->Arg(1);

// The form that takes the caller's text, as the upgrade rows build it.
void BM_ChangeNumberText(benchmark::State& state) {
  const engine::Culture culture = engine::Culture::FromName("en-US");
  constexpr std::array<const char*, 4> kTexts = {"999", "12345", "999950", "25000000000000000"};
  size_t i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    std::string text = game::ChangeNumber(kTexts[i++ % kTexts.size()], culture);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChangeNumberText);

// A headless game left at the game scene, as the title's tap leaves it.
std::unique_ptr<game::GameApp> GameInArena(engine::ScriptedDevice& device) {
  engine::Log::SetConsole(false);
  std::string error;
  auto app = game::GameApp::Create({}, device, error);
  app->Start();
  app->LoadGameScene();
  return app;
}

// From nothing to the first frame of the game scene: content read, title built and left, game built.
void BM_StartToFirstGameFrame(benchmark::State& state) {
  engine::ScriptedDevice device;
  for (auto _ : state) {
    auto app = GameInArena(device);
    app->engine().Step();
    benchmark::DoNotOptimize(app.get());
  }
}
BENCHMARK(BM_StartToFirstGameFrame)->Unit(benchmark::kMillisecond);

// One headless frame of the game scene as it stands (play time, settings, localization).
void BM_GameSceneFrame(benchmark::State& state) {
  engine::ScriptedDevice device;
  auto app = GameInArena(device);
  for (int i = 0; i < 120; ++i) app->engine().Step();
  bench::AllocationReport report(state);
  for (auto _ : state) app->engine().Step();
}
BENCHMARK(BM_GameSceneFrame);

// A steady training fight: the player attacks as fast as the cool-down allows while the opponent acts on
// its own; measured per frame once the fight has run for a while.
void BM_TrainingFightFrame(benchmark::State& state) {
  engine::ScriptedDevice device;
  auto app = GameInArena(device);
  engine::Engine& engine = app->engine();
  engine::Button* attack = engine.Find("attackBtn")->GetComponent<engine::Button>();
  auto frame = [&](int i) {
    if (i % 6 == 0) engine.QueueInput([attack] { attack->Tap(); });
    engine.Step();
  };
  for (int i = 0; i < 600; ++i) frame(i);
  int i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) frame(i++);
}
BENCHMARK(BM_TrainingFightFrame);

// The same fight with the whole SDK started and online: the in-process publisher answers the
// connectivity probe. The SDK's per-frame work (the probe's clock) allocates nothing; the probe itself
// runs every 30 s of play and is what the remaining fraction of an allocation per frame is.
void BM_TrainingFightFrameOnline(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::ScriptedDevice device;
  devserver::PublisherApi publisher({}, [&device] { return device.UtcNow(); });
  devserver::InProcessHttp http(publisher);
  game::GameOptions options;
  options.settings.apiHost = "http://publisher.local";
  options.http = &http;
  std::string error;
  auto app = game::GameApp::Create(options, device, error);
  app->Start();
  app->LoadGameScene();
  engine::Engine& engine = app->engine();
  engine::Button* attack = engine.Find("attackBtn")->GetComponent<engine::Button>();
  auto frame = [&](int i) {
    if (i % 6 == 0) engine.QueueInput([attack] { attack->Tap(); });
    device.Advance(engine::TimeSpan::FromSeconds(engine.fixedStep()));
    engine.Step();
  };
  for (int i = 0; i < 600; ++i) frame(i);
  int i = 0;
  bench::AllocationReport report(state);
  for (auto _ : state) frame(i++);
}
BENCHMARK(BM_TrainingFightFrameOnline);

// The HUD's own work in a frame where the gold, hit-point and stamina texts all change: the counters'
// texts, a dozen bars, the trailing bars and the pop-ups' shrinking.
void BM_HudFrame(benchmark::State& state) {
  engine::ScriptedDevice device;
  auto app = GameInArena(device);
  for (int i = 0; i < 10; ++i) app->engine().Step();
  game::UIManager& hud = *game::UIManager::instance;
  double gold = 1e6;
  int i = 0;
  auto frame = [&] {
    gold += 1234.5;
    game::DataCtrl::Gold = gold;
    hud.UpdateGoldtext();
    game::DataCtrl::PlayerCurrentHp = 5.0 + (i % 10);
    game::DataCtrl::PlayerCurrentStamina = 3.0 + (i % 7);
    hud.Update(1.0f / 60);
    ++i;
  };
  for (int warm = 0; warm < 100; ++warm) frame();
  bench::AllocationReport report(state);
  for (auto _ : state) frame();
}
BENCHMARK(BM_HudFrame);

}  // namespace
