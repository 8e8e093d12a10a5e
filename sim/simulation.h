#pragma once
// One simulated player: the real game (scenes, managers, content) started headless on a memory store
// and played frame by frame at the fixed step by a policy: taps at a rate, parries of the wind-ups, the
// economy's purchases, challenge duels, gacha draws and combines, and the daily claim. It records the
// save's progression as a time series and the moments of each milestone.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim_config.h"
#include "sim/sim_sample.h"

namespace engine {
class Button;
}
namespace game {
class Driver;
}

namespace sim {

class Simulation {
 public:
  // Null with `error` set when the game cannot start.
  static std::unique_ptr<Simulation> Create(const SimConfig& config, std::string& error);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Null with `error` set also while another game runs in this process (its saved values would be read).
  // Plays the configured hours, then ends the game; `progress` hears the share done (0 to 1) now and
  // then. Runs once.
  void Run(const std::function<void(double)>& progress = {});

  const SimConfig& config() const { return config_; }
  const std::vector<SimSample>& samples() const { return samples_; }
  // Game seconds at which the ladder first reached each rung (index 0: rung 1 at 0 s).
  const std::vector<double>& rungTimes() const { return rungTimes_; }
  // Game seconds of the first won duel; negative when none was won.
  double firstChallengeWin() const { return firstWin_; }
  // Game seconds at which the player first reached level 100; negative when never.
  double level100() const { return level100_; }
  int64_t frames() const { return frames_; }
  // Game seconds from which the policy tapped in training and nothing was earned or killed for
  // kFrozenSeconds: the fight stopped moving. Negative when it never did; `frozenState` tells the fight.
  static constexpr double kFrozenSeconds = 60;
  double frozenAt() const { return frozenAt_; }
  const std::string& frozenState() const { return frozenState_; }

 private:
  explicit Simulation(const SimConfig& config);
  // One frame of play: a tap, a parry press or release, or a plain frame.
  void Frame();
  void Command(const std::string& line);
  // Purchases, duels, draws and claims: what a player does between blows, twice a second.
  void Economy();
  void BuyUpgrades();
  void Challenge();
  void Gacha();
  void Combine();
  void DailyClaim();
  // Sets the in-fight auto-touch switch as the policy plays (on only for the idle player).
  void AutoTouch();
  // Milestones and the fever, gold-mode and gold-earned counts, read twice a second.
  void Observe();
  // One tap through the window's hit test; when something covers the fight it is closed.
  void CheckCover();
  SimSample Sample() const;

  SimConfig config_;
  std::unique_ptr<game::Driver> driver_;
  std::ostringstream sink_;  // the driver's answers; refusals are part of play and not reported
  std::vector<SimSample> samples_;
  std::vector<double> rungTimes_;
  double firstWin_ = -1, level100_ = -1;
  int64_t frames_ = 0;
  double tapCredit_ = 0;
  int parryHold_ = 0;  // frames left of a held parry
  bool windUpSeen_ = false;
  bool fightCovered_ = false;
  engine::Button* attack_ = nullptr;
  bool feverWas_ = false, goldModeWas_ = false;
  double goldEarned_ = 0, lastGold_ = 0;
  double powerAtLoss_ = 0;  // the power of the last lost duel; the next try waits until it has grown
  int lossesAtRung_ = 0;
  bool duelAnswered_ = false;
  int gachaPurchases_ = 0;
  double lastKills_ = 0, goldAtLastKill_ = 0, quietSince_ = 0, frozenAt_ = -1;
  std::string frozenState_;
  SimSample counts_;  // the running counters (taps, fevers, wins, draws ...)
};

}  // namespace sim
