// Remote-configuration answers come from the network and the cache from a file anyone with the folder
// can change: any bytes must be read as an answer or a cache, or refused, and merging what was read
// must keep every registered value inside its default's kind, never crash.
// fuzz max_len: 300000
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/text/date_time.h"
#include "halvex/remote_config/hx_remote_config_answer.h"
#include "halvex/remote_config/hx_remote_config_cache.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace {

struct World {
  World() {
    engine::Log::SetConsole(false);
    // The manager as a facade call brings it up, with the shipped defaults.
    if (halvex::HXRemoteConfigManager::Instance() == nullptr) std::abort();
  }
  engine::Engine engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  halvex::HXRemoteConfigManager& table = *halvex::HXRemoteConfigManager::Instance();
  const engine::DateTime now(2024, 3, 7, 12, 0, 0);

  // The bytes as a cache, then as an answer merged over it, as a fetch does.
  halvex::HXRemoteConfigCache cache;
  std::string warning;
  cache.Read(text, warning);
  std::string error;
  const auto answer = halvex::HXRemoteConfigAnswer::Parse(text, error);
  if (answer) {
    cache.ReplaceConfigs(answer->configs);
    cache.UpdateAbTest(answer->abtest, (size & 1) != 0, now);
  }
  // What was written must read back as the same cache.
  halvex::HXRemoteConfigCache again;
  std::string againWarning;
  again.Read(cache.Text(), againWarning);
  if (!againWarning.empty() || again.Text() != cache.Text()) std::abort();

  table.ApplyRemoteValues(cache.Parameters(now));
  const float windUp = table.GetFloat("WindUpDuration");
  const int gems = table.GetIntValue("PremiumDailyGems");
  if (!std::isfinite(windUp) || windUp < 0 || gems < 0) std::abort();
  (void)halvex::Printable(text);
  return 0;
}
