// The saved daily missions are outside input (an edited or damaged save). Any bytes must read as a
// record or be refused with a reason; a record read must have targets the bar can divide by, progress
// within them, and must read back the same from its own text.
// fuzz max_len: 262144
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/rewards/daily_mission_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto record = game::DailyMissionRecord::Parse(text, error);
  if (!record) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const game::DailyMissionData& mission : record->activeMissions) {
    if (!(mission.targetAmount > 0) || mission.currentAmount > mission.targetAmount ||
        !std::isfinite(mission.currentAmount))
      std::abort();
  }
  std::string written;
  record->Write(written);
  auto again = game::DailyMissionRecord::Parse(written, error);
  if (!again || again->activeMissions.size() != record->activeMissions.size() ||
      again->milestoneClaimed != record->milestoneClaimed || again->currentXP != record->currentXP)
    std::abort();
  for (size_t i = 0; i < record->activeMissions.size(); ++i) {
    const auto& a = record->activeMissions[i];
    const auto& b = again->activeMissions[i];
    if (a.missionId != b.missionId || a.targetAmount != b.targetAmount ||
        a.currentAmount != b.currentAmount || a.localizationID != b.localizationID ||
        a.gemReward != b.gemReward)
      std::abort();
  }
  return 0;
}
