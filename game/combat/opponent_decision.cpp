/*
 * Turns the mode, the fought entry and an optional balancing record into a random waiting time,
 * and turns three weights plus the hits taken into one action, all drawn from the caller's random
 * source.
 */
#include "game/combat/opponent_decision.h"

namespace game {

float OpponentDecision::AttackInterval(engine::Random& random, bool challenge,
                                       const OpponentBalancedData* balanced, int entry) {
  const auto stepInStage = static_cast<float>(entry % 10);
  if (challenge) {
    if (balanced != nullptr) {
      return random.Range(balanced->challengeActionIntervalMin,
                          balanced->challengeActionIntervalStartValue -
                              stepInStage * balanced->challengeActionIntervalIndexMultiplier);
    }
    // The upper bound falls by a tenth per step: entry 14 draws between 0.1 and 0.6, and at entry
    // 19 both bounds meet at 0.1.
    return random.Range(0.1f, 1.0f - stepInStage * 0.1f);
  }
  if (balanced != nullptr)
    return random.Range(balanced->trainingActionIntervalMin, balanced->trainingActionIntervalMax);
  return entry == 0 ? 3.0f : random.Range(0.1f, 1.5f);
}

OpponentDecision::Weights OpponentDecision::WeightsOf(const OpponentBalancedData* balanced) {
  if (balanced == nullptr) return {};
  const int sum =
      balanced->attackWeight + balanced->restWeight + balanced->defenseWeight + balanced->avoidWeight;
  if (sum == 0) return {0, 0, 0};
  // Rest has no field of its own: Decide rests on the rolls these three leave over, so what
  // integer division drops goes to rest.
  return {balanced->attackWeight * 100 / sum, balanced->defenseWeight * 100 / sum,
          balanced->avoidWeight * 100 / sum};
}

OpponentAction OpponentDecision::Decide(engine::Random& random, const Weights& w, int hitCount,
                                        bool onlyAttack) {
  const int roll = random.Range(0, 100);
  OpponentAction choice = OpponentAction::Rest;
  // The comparison is inclusive: with 60/10/10, rolls 0-60 attack, 61-70 defend, 71-80 dodge and
  // 81-99 rest.
  if (roll <= w.attack) {
    choice = OpponentAction::Attack;
  } else if (roll <= w.attack + w.defense) {
    choice = onlyAttack ? OpponentAction::Attack : OpponentAction::Defense;
  } else if (roll <= w.attack + w.defense + w.avoid) {
    choice = onlyAttack ? OpponentAction::Attack : OpponentAction::Avoid;
  }
  // A hit count above zero discards the choice above and draws anew, so the weights no longer
  // matter.
  if (hitCount > 0) {
    const int d = random.Range(0, 10);
    if (d < 4) {
      choice = OpponentAction::Attack;
    } else if (d < 6 || onlyAttack) {
      choice = OpponentAction::Rest;
    } else {
      choice = random.Range(0, 2) == 0 ? OpponentAction::Defense : OpponentAction::Avoid;
    }
  }
  return choice;
}

}  // namespace game
