#pragma once
// One row of the simulator's time series: what the save and the fight show at that moment of game time.

#include <array>
#include <cstdint>

namespace sim {

inline constexpr int kUpgradeRows = 7;

struct SimSample {
  double seconds = 0;     // game time since the start
  double gold = 0;        // balance
  double goldEarned = 0;  // everything earned since the start (never goes down)
  int gems = 0;
  int level = 1;
  double power = 0;
  double hp = 0, maxHp = 0;
  int opponent = 0;
  int rung = 1;  // the challenge ladder's rung (challengeLv)
  double kills = 0;
  int fevers = 0, goldModes = 0;
  int64_t taps = 0, parries = 0;
  int challengeWins = 0, challengeLosses = 0;
  int gachaDraws = 0, combines = 0, dailyClaims = 0;
  std::array<int, kUpgradeRows> upgradeLevels{};
  int weaponRank = 0, costumeRank = 0;
};

}  // namespace sim
