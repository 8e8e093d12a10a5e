#pragma once
// The saved form of the day's missions ("dailyMissionData"): the set, the six chests and the points, as
// one JSON text. The text is outside input (an edited or damaged save), so reading it checks every
// member and answers why it refused; writing reuses the caller's buffer so a save allocates nothing once
// the buffer has grown.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rewards/daily_mission_data.h"

namespace game {

struct DailyMissionRecord {
  static constexpr size_t kChests = 6;
  // More missions than this is no record this game wrote.
  static constexpr size_t kMaxMissions = 64;

  std::vector<DailyMissionData> activeMissions;
  std::array<bool, kChests> milestoneClaimed{};
  double currentXP = 0;

  // The record in `text`, or nothing with `error` saying what is wrong: not JSON, a member of another
  // type, a target that is not above 0, a number that is negative or not finite, a repeated mission.
  // A missing "milestoneClaimed" reads as six unclaimed chests.
  static std::optional<DailyMissionRecord> Parse(std::string_view text, std::string& error);
  // Replaces `out` with the record's JSON text: members in the saved order, booleans as true/false.
  void Write(std::string& out) const { Write(activeMissions, milestoneClaimed, currentXP, out); }
  static void Write(const std::vector<DailyMissionData>& missions, const std::array<bool, kChests>& claimed,
                    double xp, std::string& out);
};

}  // namespace game
