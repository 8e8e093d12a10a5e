#pragma once
// What one simulated player is: the policy, how it buys, how long it plays and the game's settings.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/combat/balancing_config.h"

namespace sim {

enum class SimPolicy { Tapper, Parrier, Idle };
enum class BuyStrategy { Cheapest, Balanced };

struct SimConfig {
  std::string label = "run";
  SimPolicy policy = SimPolicy::Tapper;
  BuyStrategy buying = BuyStrategy::Cheapest;
  double tapsPerSecond = 6;
  double hours = 1;
  uint64_t seed = 1;
  int fps = 60;
  double sampleSeconds = 10;
  // The device clock at start, fixed so a seed replays the same run. The trusted clock runs 25 hours
  // ahead of the device, so its day turns half an hour in and then every 24 hours.
  std::string startTime = "2026-03-02T22:30:00Z";
  std::vector<std::pair<std::string, std::string>> remoteOverrides;
  std::optional<game::BalancingConfig> balancing;
};

}  // namespace sim
