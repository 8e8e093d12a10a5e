#pragma once
// The written results of simulated runs: one CSV time series per run and the summary table (time to
// the first won duel, to each stage of the ladder, to level 100, and the stretches where progress
// stalls), as text for the terminal and as summary.txt.

#include <filesystem>
#include <string>
#include <vector>

#include "sim/simulation.h"

namespace sim {

class SimReport {
 public:
  // A stage is ten rungs of the ladder, as the opponent panel pages them.
  static constexpr int kRungsPerStage = 10;
  // Progress stalls when neither the level nor the rung moves for this long.
  static constexpr double kStallSeconds = 15 * 60;

  // The CSV of one run: a header line and one line per sample.
  static std::string Csv(const Simulation& run);
  static std::string Summary(const std::vector<const Simulation*>& runs);
  // Writes "<label>.csv" per run and summary.txt into `dir` (made when missing); false with `error`.
  static bool Write(const std::vector<const Simulation*>& runs, const std::filesystem::path& dir,
                    std::string& error);
};

}  // namespace sim
