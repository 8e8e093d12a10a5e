// Texts that the remote configuration hands the game as values: ad units ("RV:2:ANDROID:unit:15") and
// the daily reward's amounts ("100_200_..."). Any text must read as a unit, as amounts, or be refused,
// never a crash; what was read keeps its documented shape.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/quiet_log.h"
#include "game/rewards/daily_reward_manager.h"
#include "halvex/mediation/hx_ad_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto unit = halvex::HXAdUnit::ParseRemote(text)) {
    if (unit->_remoteAdUnit.size() > size) std::abort();
  }
  const auto amounts = game::DailyRewardManager::ParseAmounts(text);
  if (amounts.size() != 10) std::abort();
  for (const int amount : amounts) {
    if (amount < 0) std::abort();
  }
  return 0;
}
