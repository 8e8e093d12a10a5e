// The SDK's own share of a frame, with its whole module tree started: with no host configured, and
// online against the in-process publisher (whose connectivity probe every 30 s of play is the only
// work that allocates).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/test_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/memory_pref_store.h"
#include "halvex/analytics/hx_analytics_manager.h"
#include "halvex/analytics/hx_game_events_adapter.h"
#include "halvex/authentication/hx_authentication_manager.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_core.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/platform.h"

namespace {

void BM_SdkFrame(benchmark::State& state) {
  const bool online = state.range(0) != 0;
  engine::Log::SetConsole(false);
  engine::TestDevice device;
  engine::MemoryPrefStore prefs;
  engine::Settings settings;
  if (online) settings.apiHost = "http://publisher.local";
  platform::Platform services(settings, {}, &device);
  devserver::PublisherApi publisher({}, [&device] { return device.UtcNow(); });
  devserver::InProcessHttp http(publisher);
  engine::Engine engine;
  engine.SetPrefStore(&prefs);
  engine.SetDevice(&device);
  if (online) engine.SetHttp(&http);
  engine.RegisterScene(0, "Title", [](engine::Scene& scene) {
    engine::Node& root = scene.root();
    root.AddChild("HXRemoteConfigManager").AddComponent<halvex::HXRemoteConfigManager>();
    root.AddChild("HXCore").AddComponent<halvex::HXCore>();
    root.AddChild("HXAuthenticationManager").AddComponent<halvex::HXAuthenticationManager>();
    root.AddChild("HXUserConsentManager").AddComponent<halvex::HXUserConsentManager>();
    root.AddChild("HXAnalyticsManager").AddComponent<halvex::HXAnalyticsManager>();
    root.AddChild("HXGameEventsAdapter").AddComponent<halvex::HXGameEventsAdapter>();
  });
  engine.LoadScene(0);
  auto frame = [&] {
    device.Advance(engine::TimeSpan::FromSeconds(engine.fixedStep()));
    engine.Step();
  };
  for (int i = 0; i < 600; ++i) frame();  // the whole tree has completed
  bench::AllocationReport report(state);
  for (auto _ : state) frame();
}
BENCHMARK(BM_SdkFrame)->Arg(0)->Arg(1);

}  // namespace
