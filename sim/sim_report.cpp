/*
 * Turns played simulations into text: a CSV time series for each run and one readable summary
 * covering them all. The file-writing entry point makes the directory, builds each CSV from the
 * run's samples and finishes with the summary; the two builders only read the runs and return
 * strings. Runs must have been played first, because the summary takes the last sample and the
 * last rung time without checking for empty lists. Failures come back as false with a message and
 * stop the remaining writes.
 */
#include "sim/sim_report.h"

#include <fmt/format.h>

#include <fstream>

namespace sim {
namespace {

std::string Clock(double seconds) {
  if (seconds < 0) return "never";
  const long total = static_cast<long>(seconds);
  return fmt::format("{}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so the check below also catches a write that fails only at that
  // point, as well as a failed open.
  out.close();
  if (!out) {
    error = fmt::format("cannot write {}", path.string());
    return false;
  }
  return true;
}

}  // namespace

std::string SimReport::Csv(const Simulation& run) {
  std::string csv =
      "seconds,gold,gold_earned,gems,level,power,hp,max_hp,opponent,challenge_rung,kills,fevers,"
      "gold_modes,taps,parries,challenge_wins,challenge_losses,gacha_draws,combines,daily_claims,"
      "upgrade_power_lv,upgrade_crit_power_lv,upgrade_crit_chance_lv,upgrade_max_hp_lv,"
      "upgrade_max_stamina_lv,upgrade_super_crit_power_lv,upgrade_super_crit_chance_lv,weapon_rank,"
      "costume_rank\n";
  for (const SimSample& s : run.samples()) {
    csv +=
        fmt::format("{:.2f},{:.6g},{:.6g},{},{},{:.6g},{:.6g},{:.6g},{},{},{:.0f},{},{},{},{},{},{},{},{},{}",
                    s.seconds, s.gold, s.goldEarned, s.gems, s.level, s.power, s.hp, s.maxHp, s.opponent,
                    s.rung, s.kills, s.fevers, s.goldModes, s.taps, s.parries, s.challengeWins,
                    s.challengeLosses, s.gachaDraws, s.combines, s.dailyClaims);
    // The levels follow the header's upgrade columns by position, so a new upgrade row needs its
    // header name at the same place.
    for (int level : s.upgradeLevels) csv += fmt::format(",{}", level);
    csv += fmt::format(",{},{}\n", s.weaponRank, s.costumeRank);
  }
  return csv;
}

std::string SimReport::Summary(const std::vector<const Simulation*>& runs) {
  std::string text;
  for (const Simulation* run : runs) {
    const SimConfig& c = run->config();
    // The counters in a sample are running totals, so the last one holds the whole run's results.
    const SimSample& last = run->samples().back();
    text += fmt::format("== {} ({} policy, {} buying, {:g} taps/s, seed {}, {:g} h)\n", c.label,
                        c.policy == SimPolicy::Tapper    ? "tapper"
                        : c.policy == SimPolicy::Parrier ? "parrier"
                                                         : "idle",
                        c.buying == BuyStrategy::Cheapest ? "cheapest-first" : "balanced", c.tapsPerSecond,
                        c.seed, c.hours);
    text += fmt::format("  first challenge win     {}\n", Clock(run->firstChallengeWin()));
    text += fmt::format("  level 100               {}\n", Clock(run->level100()));
    const auto& rungs = run->rungTimes();
    // Index 0 is rung 1, so index 10 is rung 11, the first of stage 2. Stages not reached get no
    // line.
    for (size_t rung = kRungsPerStage; rung < rungs.size(); rung += kRungsPerStage) {
      text += fmt::format("  stage {:<3} (rung {:>3})   {}\n", rung / kRungsPerStage + 1, rung + 1,
                          Clock(rungs[rung]));
    }
    std::string climbs;
    for (size_t rung = 1; rung < rungs.size(); ++rung) {
      // Six climbs fit on a line: indices 1 to 6 share the first, and index 7 (rung 8) starts the
      // next.
      climbs += fmt::format("{}{} {}",
                            rung == 1       ? ""
                            : rung % 6 == 1 ? ",\n                          "
                                            : ", ",
                            rung + 1, Clock(rungs[rung]));
    }
    if (!climbs.empty()) text += fmt::format("  each rung               {}\n", climbs);
    // The starting rung is not counted as reached: four entries print as 3 rungs, with rung 4 as
    // the highest.
    text += fmt::format("  rungs reached           {} (rung {} at {})\n", rungs.size() - 1, rungs.size(),
                        Clock(rungs.back()));
    text += fmt::format(
        "  at the end              level {}, power {:.4g}, gold {:.4g} (earned {:.4g}), gems {}, kills "
        "{:.0f}\n",
        last.level, last.power, last.gold, last.goldEarned, last.gems, last.kills);
    text += fmt::format(
        "                          duels won {} lost {}, fevers {}, gold modes {}, draws {}, combines {}, "
        "daily claims {}\n",
        last.challengeWins, last.challengeLosses, last.fevers, last.goldModes, last.gachaDraws, last.combines,
        last.dailyClaims);
    if (run->frozenAt() >= 0) {
      text += fmt::format("  fight froze             {} (taps land nothing for {:.0f} s or more; {})\n",
                          Clock(run->frozenAt()), Simulation::kFrozenSeconds, run->frozenState());
    }
    // Stalls: stretches where neither the level nor the rung moved.
    const auto& samples = run->samples();
    size_t from = 0;
    int stalls = 0;
    // Runs one step past the last sample so that the stretch still open at the end is closed and
    // measured too.
    for (size_t i = 1; i <= samples.size(); ++i) {
      const bool moved = i < samples.size() &&
                         (samples[i].level != samples[from].level || samples[i].rung != samples[from].rung);
      if (!moved && i < samples.size()) continue;
      const size_t to = i - 1;
      // Measured between the first and last samples showing the same level and rung. With samples
      // every 10 s, values unchanged from 0 to 900 s count as a 15 minute stall, while a change
      // seen at 900 s leaves 890 s, which does not.
      const double length = samples[to].seconds - samples[from].seconds;
      if (length >= kStallSeconds) {
        text += fmt::format("  stall                   {} to {} ({:.0f} min) at level {}, rung {}{}\n",
                            Clock(samples[from].seconds), Clock(samples[to].seconds), length / 60,
                            samples[from].level, samples[from].rung,
                            i == samples.size() ? " (until the end)" : "");
        ++stalls;
      }
      from = i;
    }
    if (stalls == 0)
      text += fmt::format("  stall                   none of {:.0f} min or more\n", kStallSeconds / 60);
  }
  return text;
}

bool SimReport::Write(const std::vector<const Simulation*>& runs, const std::filesystem::path& dir,
                      std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = fmt::format("cannot make {}: {}", dir.string(), ec.message());
    return false;
  }
  for (const Simulation* run : runs) {
    // The label becomes the file name and an existing file is overwritten, so labels must differ
    // between runs.
    if (!WriteFile(dir / (run->config().label + ".csv"), Csv(*run), error)) return false;
  }
  return WriteFile(dir / "summary.txt", Summary(runs), error);
}

}  // namespace sim
