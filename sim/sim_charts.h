#pragma once
// The simulator's charts, painted with Cairo and written both as PNG and as SVG: progress over time on
// a log scale, the time to each rung of the ladder, and the gold earned per minute in each phase of the
// run. Every run given is drawn on the same axes in its own colour, so two configurations compare.

#include <filesystem>
#include <string>
#include <vector>

#include "sim/simulation.h"

namespace sim {

class SimCharts {
 public:
  static constexpr int kWidth = 1000, kHeight = 600;
  // The run is cut into this many equal phases for the gold-per-minute bars.
  static constexpr int kPhases = 12;

  // progress.png/.svg, rungs.png/.svg and gold_per_minute.png/.svg in `dir`; false with `error`.
  static bool Write(const std::vector<const Simulation*>& runs, const std::filesystem::path& dir,
                    std::string& error);
  // The gold earned per minute of game time in each of kPhases equal phases of the run.
  static std::vector<double> GoldPerMinuteByPhase(const Simulation& run);
};

}  // namespace sim
