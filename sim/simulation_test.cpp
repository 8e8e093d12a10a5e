/*
 * Plays short simulated runs through Simulation and checks their samples, CSV text, summary and
 * chart files. The tests build a config with Minutes and hand it to Play, which creates the run
 * and plays it to the end before any result is read. Comparisons between runs rely on the shared
 * fixed seed, so a difference comes from the setting a test changes.
 */
#include "sim/simulation.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "sim/sim_charts.h"
#include "sim/sim_report.h"

namespace sim {
namespace {

// Takes minutes but stores hours, so 3 becomes 0.05.
SimConfig Minutes(double minutes, SimPolicy policy = SimPolicy::Tapper) {
  SimConfig config;
  config.policy = policy;
  config.hours = minutes / 60;
  config.seed = 7;
  return config;
}

// Returns null after recording a failure if creation fails. EXPECT does not stop the test, so
// callers must assert the pointer before using it.
std::unique_ptr<Simulation> Play(const SimConfig& config) {
  engine::Log::SetConsole(false);  // the game's log stays in its data folder
  std::string error;
  auto run = Simulation::Create(config, error);
  EXPECT_NE(run, nullptr) << error;
  if (run) run->Run();
  return run;
}

TEST(SimulationTest, TheSameSeedPlaysTheSameRun) {
  const auto first = Play(Minutes(3));
  const auto second = Play(Minutes(3));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(SimReport::Csv(*first), SimReport::Csv(*second));
  // Whole frames of play; a tap that closes a pop-up may run one past the end.
  EXPECT_GE(first->frames(), 3 * 60 * 60);
  // At 60 frames a second, three minutes is 10800 frames, so 10800 to 10803 pass.
  EXPECT_LE(first->frames(), 3 * 60 * 60 + 3);
}

TEST(SimulationTest, ATapperProgressesThroughTheRealFightAndAnIdlePlayerByAutoTouch) {
  const auto tapper = Play(Minutes(4));
  const auto idle = Play(Minutes(4, SimPolicy::Idle));
  ASSERT_TRUE(tapper && idle);
  const SimSample& t = tapper->samples().back();
  EXPECT_GT(t.kills, 0);
  EXPECT_GT(t.goldEarned, 0);
  EXPECT_GT(t.level, 1);
  EXPECT_GT(t.upgradeLevels[0], 1);  // the gold was spent on upgrades
  EXPECT_GT(t.challengeWins, 0);     // strong enough for the first rung within minutes
  EXPECT_EQ(tapper->rungTimes().size(), static_cast<size_t>(t.rung));
  EXPECT_GE(tapper->firstChallengeWin(), 0);
  // Auto-touch, on at every start, fights for the idle player without a tap.
  const SimSample& i = idle->samples().back();
  EXPECT_EQ(i.taps, 0);
  EXPECT_GT(i.kills, 0);
  EXPECT_GT(i.level, 1);
}

TEST(SimulationTest, AParrierParriesTheWindUps) {
  const auto parrier = Play(Minutes(2, SimPolicy::Parrier));
  ASSERT_TRUE(parrier);
  EXPECT_GT(parrier->samples().back().parries, 0);
}

TEST(SimulationTest, ARemoteOverrideChangesTheRun) {
  SimConfig changed = Minutes(3);
  // Policy, length and seed match the base run, leaving this override as the sole difference.
  changed.remoteOverrides = {{"UseBalancing", "0"}};
  const auto base = Play(Minutes(3));
  const auto other = Play(changed);
  ASSERT_TRUE(base && other);
  EXPECT_NE(SimReport::Csv(*base), SimReport::Csv(*other));
}

struct SimChartsTest : ::testing::Test {
  // Cairo's text and fontconfig's configuration, loaded on the first label, go with the test.
  void TearDown() override {
    // Cairo goes first because its cached fonts hold fontconfig objects, which must be released
    // before FcFini shuts the library down.
    cairo_debug_reset_static_data();
    FcFini();
  }
};

TEST_F(SimChartsTest, TheReportWritesTheSeriesTheSummaryAndBothKindsOfChart) {
  const auto run = Play(Minutes(2));
  ASSERT_TRUE(run);
  const auto dir = std::filesystem::path(::testing::TempDir()) / "sim_report";
  // Clears output left by an earlier run, so stale files cannot satisfy the checks below.
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(SimReport::Write({run.get()}, dir, error)) << error;
  ASSERT_TRUE(SimCharts::Write({run.get()}, dir, error)) << error;
  std::ifstream csv(dir / "run.csv");
  std::string header;
  std::getline(csv, header);
  // Searching backwards from position 0 can match only at the start, making this a prefix test;
  // later columns may change freely.
  EXPECT_EQ(header.rfind("seconds,gold,gold_earned,gems,level,power,hp,", 0), 0u) << header;
  for (const char* chart : {"progress", "rungs", "gold_per_minute"}) {
    std::ifstream png(dir / (std::string(chart) + ".png"), std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    // A PNG file starts with a non-text byte, so the letters sit at indexes 1 to 3. If the file is
    // absent the buffer stays zeroed and the comparison fails.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << chart;
    std::ifstream svg(dir / (std::string(chart) + ".svg"));
    std::string text((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_NE(text.find("<svg"), std::string::npos) << chart;
  }
  const std::string summary = SimReport::Summary({run.get()});
  EXPECT_NE(summary.find("first challenge win"), std::string::npos);
  EXPECT_NE(summary.find("level 100"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(SimulationTest, GoldPerMinuteByPhaseAddsUpToTheGoldEarned) {
  const auto run = Play(Minutes(3));
  ASSERT_TRUE(run);
  const auto phases = SimCharts::GoldPerMinuteByPhase(*run);
  ASSERT_EQ(phases.size(), static_cast<size_t>(SimCharts::kPhases));
  double total = 0;
  const double minutes = run->samples().back().seconds / 60;
  // Phases split the run equally, so rate times phase length gives back the gold of that phase.
  for (double perMinute : phases) total += perMinute * (minutes / SimCharts::kPhases);
  // The tolerance scales with the total to absorb rounding; the small constant keeps it above zero
  // when no gold was earned.
  EXPECT_NEAR(total, run->samples().back().goldEarned, 1e-6 * run->samples().back().goldEarned + 1e-9);
}

}  // namespace
}  // namespace sim
