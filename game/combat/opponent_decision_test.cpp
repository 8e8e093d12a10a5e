/*
 * Checks the decision rules with fixed seeds: intervals by their bounds, weights by exact integer
 * results, and the odds by counting a hundred thousand draws per case and comparing the shares
 * within one point.
 */
#include "game/combat/opponent_decision.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(OpponentDecision, IntervalsFollowTheModeAndTheBalancingSwitch) {
  engine::Random random(7);
  EXPECT_EQ(OpponentDecision::AttackInterval(random, false, nullptr, 0), 3.0f);
  OpponentBalancedData balanced;
  balanced.trainingActionIntervalMin = 0.8f;
  balanced.trainingActionIntervalMax = 1.2f;
  balanced.challengeActionIntervalMin = 0.2f;
  balanced.challengeActionIntervalStartValue = 1.0f;
  balanced.challengeActionIntervalIndexMultiplier = 0.05f;
  // The draws vary, so each case is repeated and held against its bounds; one generator feeds all
  // four.
  for (int i = 0; i < 200; ++i) {
    const float training = OpponentDecision::AttackInterval(random, false, nullptr, 5);
    EXPECT_GE(training, 0.1f);
    EXPECT_LE(training, 1.5f);
    const float tenth = OpponentDecision::AttackInterval(random, true, nullptr, 19);  // tenth of its stage
    EXPECT_NEAR(tenth, 0.1f, 1e-6f);
    // Entry 14 is step 4 of its stage, so the upper bound is 1.0 - 4 * 0.05 = 0.8.
    const float challenge = OpponentDecision::AttackInterval(random, true, &balanced, 14);
    EXPECT_GE(challenge, 0.2f);
    EXPECT_LE(challenge, 0.8f + 1e-6f);
    const float balancedTraining = OpponentDecision::AttackInterval(random, false, &balanced, 3);
    EXPECT_GE(balancedTraining, 0.8f);
    EXPECT_LE(balancedTraining, 1.2f);
  }
}

TEST(OpponentDecision, BalancedWeightsScaleToAHundred) {
  OpponentBalancedData balanced;
  balanced.attackWeight = 3;
  balanced.restWeight = 1;
  balanced.defenseWeight = 1;
  balanced.avoidWeight = 1;
  const auto w = OpponentDecision::WeightsOf(&balanced);
  // The weights sum to 6: 3 * 100 / 6 gives 50, and 1 * 100 / 6 gives 16 with the fraction
  // dropped.
  EXPECT_EQ(w.attack, 50);
  EXPECT_EQ(w.defense, 16);
  EXPECT_EQ(w.avoid, 16);
  // A zero sum must return before the division.
  balanced.attackWeight = balanced.restWeight = balanced.defenseWeight = balanced.avoidWeight = 0;
  EXPECT_EQ(OpponentDecision::WeightsOf(&balanced).attack, 0);
  EXPECT_EQ(OpponentDecision::WeightsOf(nullptr).attack, 60);
}

// Shares over many draws: 61/10/10/19 normally, 40/20/40 (defence or dodge) once the player lands hits,
// and only attacks and rests while the tutorial asks for attacks only.
TEST(OpponentDecision, OddsMatchTheWeights) {
  engine::Random random(11);
  auto shares = [&](int hitCount, bool onlyAttack) {
    // The actions are numbered 1 to 4, so they index the counts directly and slot 0 stays empty.
    std::array<int, 5> count{};
    for (int i = 0; i < 100000; ++i) {
      ++count[static_cast<int>(OpponentDecision::Decide(random, {}, hitCount, onlyAttack))];
    }
    return count;
  };
  const auto normal = shares(0, false);
  // A count out of 100000 divided by 1000 is a percentage.
  EXPECT_NEAR(normal[1] / 1000.0, 61, 1);
  EXPECT_NEAR(normal[2] / 1000.0, 10, 1);
  EXPECT_NEAR(normal[3] / 1000.0, 10, 1);
  EXPECT_NEAR(normal[4] / 1000.0, 19, 1);
  const auto hit = shares(2, false);
  EXPECT_NEAR(hit[1] / 1000.0, 40, 1);
  EXPECT_NEAR(hit[4] / 1000.0, 20, 1);
  EXPECT_NEAR((hit[2] + hit[3]) / 1000.0, 40, 1);
  const auto tutorial = shares(0, true);
  EXPECT_EQ(tutorial[2] + tutorial[3], 0);
  // Rolls 0-80 all become attacks here: 61 + 10 + 10.
  EXPECT_NEAR(tutorial[1] / 1000.0, 81, 1);
}

}  // namespace
}  // namespace game
