// The trusted clock's cost in a running game scene: a second of frames with the in-process publisher,
// whose one tick counts the clock on and writes "LastConnexion" to the store.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "game/app/game_app.h"
#include "game/core/timer_manager.h"

namespace {

// 60 frames (one second at the fixed step), the clock's tick among them; per iteration.
void BM_GameSceneSecondWithTrustedClock(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::ScriptedDevice device;
  device.SetUtcNow(engine::DateTime(2024, 3, 7, 12, 0, 0, engine::DateTimeKind::Utc));
  devserver::PublisherApi api({}, [&device] { return device.UtcNow(); });
  devserver::InProcessHttp http(api);
  game::GameOptions options;
  options.http = &http;
  options.settings.apiHost = "http://publisher.local";
  std::string error;
  auto app = game::GameApp::Create(options, device, error);
  app->Start();
  app->LoadGameScene();
  const engine::TimeSpan step = engine::TimeSpan::FromSeconds(app->engine().fixedStep());
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      device.Advance(step);
      app->engine().Step();
    }
  };
  frames(600);
  if (game::TimerManager::Instance == nullptr || !game::TimerManager::Instance->Ticking()) {
    state.SkipWithError("the trusted clock is not running");
    return;
  }
  bench::AllocationReport report(state);
  for (auto _ : state) frames(60);
}
BENCHMARK(BM_GameSceneSecondWithTrustedClock)->Unit(benchmark::kMicrosecond);

}  // namespace
