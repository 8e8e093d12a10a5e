// The fight's numbers, sparks and pick-ups in the real game scene: what a blow shows, how pools are
// reused, and the EXP that only counts once its orb reaches the bar.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/effects/reward_spawn_move.h"
#include "game/presentation/big_number.h"
#include "game/presentation/ui_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using Pools = ObjectPoolingManager;

// Starts the real game scene for each test and lets two frames pass before touching it. The
// opponent's coroutines are stopped, so a number or spark appears only when a test causes it.
struct EffectsTest : ::testing::Test {
  testing::Scenario game{{}, testing::Scenario::Touch::ByHand};
  void SetUp() override {
    game.StartInGame();
    game.Frames(2);
    OpponentManager::instance->StopAllCoroutines();  // the opponent stands still
  }
  Pools& pools() { return *Pools::instance; }
  // A pooled object counts as in use while its own active flag is set; the pool's size says
  // nothing about that.
  static int InUse(const Pools::Pool& pool) {
    int count = 0;
    for (const engine::Node* object : pool) count += object->activeSelf() ? 1 : 0;
    return count;
  }
  // Answers the first active number in pool order, or null. That is the wanted one only while a
  // single number is alive, so tests let old numbers run out before they ask.
  engine::Node* LastNumber() {
    for (engine::Node* n : pools().damageTextPool)
      if (n->activeSelf()) return n;
    return nullptr;
  }
  // The tap goes through the input queue and is handled by the frame run right after it. The named
  // node must exist and carry a Button.
  void Tap(const char* name) {
    engine::Button* button = game.engine().Find(name)->GetComponent<engine::Button>();
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
  }
  // The player's next blow fells the opponent; answers once it has.
  void FinalBlow() {
    // So little health is left that any ordinary blow is enough, whatever the player's stats are.
    OpponentManager::instance->opponentHp = 0.01;
    Tap("attackBtn");
    // The blow lands some frames after the tap. The limit of 60 frames turns a blow that never
    // lands into a failure instead of an endless loop.
    for (int frame = 0; frame < 60 && OpponentManager::instance->opponentHp > 0; ++frame) game.Frames(1);
    ASSERT_LE(OpponentManager::instance->opponentHp, 0);
  }
};

// Below 10 a decimal shows only if the fraction is above 0.1: 7.25 has 0.25 and rounds to 7.3,
// while 7.05 has 0.05 and shows as 7. From 10 on, the text is whatever ChangeNumber makes of it.
TEST_F(EffectsTest, DamageNumberTexts) {
  const engine::Culture& culture = game.engine().culture();
  const struct {
    double damage;
    std::string text;
  } cases[] = {{7.25, "7.3"},
               {7.05, "7"},
               {0, "0"},
               {9.5, "9.5"},
               {1234, ChangeNumber(1234.0, culture)},
               {1e20, ChangeNumber(1e20, culture)}};
  for (const auto& c : cases) EXPECT_EQ(Pools::DamageNumberText(c.damage), c.text) << c.damage;
  EXPECT_NE(Pools::DamageNumberText(1234), "1234");  // shortened, not the plain digits
}

// Each row gives a blow and the look it must have. In who, 1 is the player, 2 the opponent and 3
// the carriage; in kind, 1 is a plain hit, 2 a counter-attack and 3 a blocked blow. Scale factors
// multiply: a critical counter-attack gives 1.3 * 1.3 = 1.69, and a blocked critical 1.3 * 0.7 =
// 0.91.
TEST_F(EffectsTest, WhatEachBlowShows) {
  const engine::Color red{1, 0, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1};
  const struct {
    const char* name;
    int who, kind;
    bool critical;
    int criticalProbability, superProbability;
    engine::Color color;
    float numberScale;
    int spark;
    float sparkFactor;
  } cases[] = {
      {"normal hit on the opponent", 2, 1, false, 10, 10, red, 1, Pools::kHitSpark, 1},
      {"critical on the opponent", 2, 1, true, 10, 10, yellow, 1.3f, Pools::kCriticalSpark, 1},
      {"critical after the critical row is full", 2, 1, true, 1000, 10, yellow, 1.3f,
       Pools::kSuperCriticalSpark, 1},
      {"critical with both rows full", 2, 2, true, 1000, 1000, yellow, 1.3f * 1.3f,
       Pools::kUltraCriticalSpark, 1.2f},
      {"counter-attack", 2, 2, false, 10, 10, red, 1.3f, Pools::kHitSpark, 1.2f},
      {"blocked critical", 2, 3, true, 10, 10, yellow, 1.3f * 0.7f, Pools::kBlockSpark, 1.5f},
      {"blow on the player is never yellow", 1, 1, true, 10, 10, red, 1, Pools::kCriticalSpark, 1},
      {"parry on the player", 1, 3, false, 10, 10, red, 0.7f, Pools::kBlockSpark, 1},
      {"hit on the carriage", 3, 1, false, 10, 10, red, 1, Pools::kHitSpark, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A probability of 1000 means that row is full, which moves the critical spark up one kind; 10
    // is simply well below it.
    DataCtrl::PlayerCriticalProbability = c.criticalProbability;
    DataCtrl::PlayerSuperCriticalProbability = c.superProbability;
    pools().DamageTextSpawn(12, c.who, c.kind, c.critical);
    engine::Node* number = LastNumber();
    ASSERT_NE(number, nullptr);
    const auto* text = number->GetComponent<engine::Text>();
    EXPECT_EQ(text->color, c.color);
    // The scale is measured against the template's own, so the table holds only the factor that
    // the blow adds.
    EXPECT_FLOAT_EQ(number->localScale.x, pools().DamageText.scale.x * c.numberScale);
    EXPECT_EQ(number->WorldPosition(), c.who == 1   ? pools().PlayerDamageTextSpawnPos
                                       : c.who == 2 ? pools().OpponentDamageTextSpawnPos
                                                    : pools().GoldenCarriageDamageTextSpawnPos);
    EXPECT_EQ(pools().poolKind, c.spark);
    ASSERT_NE(pools().SpawnedHitEffect, nullptr);
    EXPECT_TRUE(pools().SpawnedHitEffect->activeSelf());
    EXPECT_FLOAT_EQ(pools().SpawnedHitEffect->localScale.x,
                    pools().HitParticle[static_cast<size_t>(c.spark)].scale.x * c.sparkFactor);
    const auto& points = c.who == 1   ? pools().PlayerHitEffectSpawnPos
                         : c.who == 2 ? pools().OpponentHitEffectSpawnPos
                                      : pools().GoldenCarriageHitEffectSpawnPos;
    // Blocked blows ring at the first of the player's points, whoever was hit. Other blows draw a
    // random point from the second one on, so only the first can be ruled out.
    if (c.kind == 3) {
      EXPECT_EQ(pools().SpawnedHitEffect->WorldPosition(), pools().PlayerHitEffectSpawnPos[0]);
    } else {
      EXPECT_NE(pools().SpawnedHitEffect->WorldPosition(), points[0]);  // a hit point, not the clash point
    }
    // Sparks live two seconds and numbers one. A number still showing from the last row could be
    // picked up by LastNumber in the next.
    game.Seconds(2.1);  // everything back in its pool
  }
}

// The preloaded sizes come first, then one number more than the pool holds, then the same load
// again once all have returned.
TEST_F(EffectsTest, PoolsAreReusedAndGrowOnlyWhenEmpty) {
  EXPECT_EQ(pools().damageTextPool.size(), 10u);
  EXPECT_EQ(pools().goldPool.size(), 10u);
  EXPECT_EQ(pools().gemPool.size(), 30u);
  // Sparks are made at start to what a fight keeps alive at once.
  for (size_t kind = 0; kind < pools().hitEffectPool.size(); ++kind) {
    EXPECT_EQ(pools().hitEffectPool[kind].size(), static_cast<size_t>(pools().hitEffectPreLoadAmount[kind]));
    EXPECT_GT(pools().hitEffectPool[kind].size(), 0u);
  }

  for (int i = 0; i < 11; ++i) pools().DamageTextSpawn(5, 2, 1, false);
  EXPECT_EQ(pools().damageTextPool.size(), 11u);  // the eleventh found none free
  EXPECT_EQ(InUse(pools().damageTextPool), 11);
  // The spark pool grows in the same way: it started smaller than eleven and made just what was
  // missing.
  EXPECT_EQ(pools().hitEffectPool[Pools::kHitSpark].size(), 11u);

  // The times straddle each lifetime: at 0.9 s all numbers show, at 1.1 s they are gone while the
  // sparks stay, and at 2.1 s the sparks are gone too.
  game.Seconds(0.9);
  EXPECT_EQ(InUse(pools().damageTextPool), 11);
  game.Seconds(0.2);  // a number lives one second, a spark two
  EXPECT_EQ(InUse(pools().damageTextPool), 0);
  EXPECT_EQ(InUse(pools().hitEffectPool[Pools::kHitSpark]), 11);
  game.Seconds(1);
  EXPECT_EQ(InUse(pools().hitEffectPool[Pools::kHitSpark]), 0);

  // A second round of eleven finds eleven idle objects, so neither pool may grow again.
  for (int i = 0; i < 11; ++i) pools().DamageTextSpawn(5, 2, 1, false);
  EXPECT_EQ(pools().damageTextPool.size(), 11u);
  EXPECT_EQ(pools().hitEffectPool[Pools::kHitSpark].size(), 11u);
}

// The fade step itself grows with time, so the lost alpha goes with the square of the time: the
// second quarter second should lose about three times as much as the first. Asking for more than
// twice leaves room for the frame steps.
TEST_F(EffectsTest, ANumberRisesAndFadesFasterAndFaster) {
  pools().DamageTextSpawn(5, 2, 1, false);
  engine::Node* number = LastNumber();
  const float startY = number->WorldPosition().y;
  const auto* text = number->GetComponent<engine::Text>();
  game.Seconds(0.25);
  const float earlyFade = 1 - text->color.a;
  EXPECT_GT(number->WorldPosition().y, startY + 50);
  game.Seconds(0.25);
  const float laterFade = 1 - text->color.a - earlyFade;
  EXPECT_GT(earlyFade, 0);
  EXPECT_GT(laterFade, 2 * earlyFade);
  EXPECT_GE(text->color.a, 0);
}

// The attack is triggered on the animator by hand, because SetUp stopped the coroutines that would
// let the opponent act. The number appears only when the animation reaches its blow, hence the
// wait of up to 60 frames.
TEST_F(EffectsTest, TheOpponentsBlowShowsItsDamageOnThePlayer) {
  OpponentManager::instance->OpponentAnim->SetTrigger(triggers::Attack[1]);
  for (int frame = 0; frame < 60 && LastNumber() == nullptr; ++frame) game.Frames(1);
  ASSERT_GT(OpponentManager::instance->_damage, 0);
  engine::Node* number = LastNumber();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetComponent<engine::Text>()->text,
            Pools::DamageNumberText(OpponentManager::instance->_damage));
  EXPECT_EQ(number->GetComponent<engine::Text>()->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(pools().poolKind, Pools::kHitSpark);
}

// Gold and EXP are credited at different times: gold at the blow, with the coins only showing it,
// and EXP when the orb arrives. The test follows both until all pick-ups are back in their pools.
TEST_F(EffectsTest, VictoryCoinsShowTheGoldAndTheOrbCreditsTheExpOnArrival) {
  PlayerData& stats = *PlayerData::Instance;
  const double gold = DataCtrl::Gold;
  const double expBefore = stats.destiExp;
  FinalBlow();
  EXPECT_DOUBLE_EQ(DataCtrl::Gold, gold + stats.goldRewardSum);  // credited at the blow
  EXPECT_EQ(UIManager::instance->GoldText->text,
            ChangeNumber(std::floor(DataCtrl::Gold.Get()), game.engine().culture()));
  EXPECT_EQ(InUse(pools().goldPool), 10);
  EXPECT_EQ(InUse(pools().expPool), 1);
  EXPECT_DOUBLE_EQ(stats.destiExp, expBefore);  // not before the orb arrives
  for (engine::Node* coin : pools().goldPool) {
    const auto* move = coin->GetComponent<RewardSpawnMove>();
    // Ten coins share the reward, and each share passes through a float before it is multiplied
    // again. The expected value takes the same path, since the plain sum could differ in its last
    // digits.
    EXPECT_DOUBLE_EQ(move->displayedGoldReward, static_cast<float>(stats.goldRewardSum * 0.1) * 10.0);
  }

  engine::Text* expPlus = UIManager::instance->ExpAddAmountText;
  engine::Text* goldPlus = UIManager::instance->GoldAddAmountText;
  int framesToArrive = 0;
  // The EXP is checked before each frame, so a credit even one frame before the orb leaves would
  // be caught.
  while (InUse(pools().expPool) > 0 && framesToArrive < 300) {
    EXPECT_DOUBLE_EQ(stats.destiExp, expBefore);
    game.Frames(1);
    ++framesToArrive;
  }
  EXPECT_LT(framesToArrive, 120);
  // No frame runs between the loop and this line, so the credit must come no later than the frame
  // in which the orb goes back to its pool.
  EXPECT_DOUBLE_EQ(stats.destiExp, expBefore + stats.expRewardSum);
  EXPECT_EQ(expPlus->text, "+" + ChangeNumber(stats.expRewardSum, game.engine().culture()));

  for (int frame = 0; frame < 300 && InUse(pools().goldPool) > 0; ++frame) game.Frames(1);
  EXPECT_EQ(InUse(pools().goldPool), 0);
  EXPECT_EQ(goldPlus->text, "+" + ChangeNumber(static_cast<float>(stats.goldRewardSum * 0.1) * 10.0,
                                               game.engine().culture()));
  EXPECT_DOUBLE_EQ(DataCtrl::Gold, gold + stats.goldRewardSum);  // the coins add nothing
  game.Seconds(1.05);
  // The added amount stays readable for about a second after the last coin and is then cleared.
  EXPECT_EQ(goldPlus->text, "");
  // Every pick-up landed on its counter.
  for (engine::Node* coin : pools().goldPool)
    EXPECT_EQ(coin->WorldPosition(), UIManager::instance->DestiPos[1]->WorldPosition());
}

// The EXP starts half a reward short of the level, so the orb overshoots by the other half. With
// 100 needed and a reward of 10, it goes from 95 to 105 and 5 must carry over.
TEST_F(EffectsTest, AnOrbArrivingAtTheLevelsEdgeCarriesTheRestOver) {
  PlayerData& stats = *PlayerData::Instance;
  const double needed = GameManager::instance->lvExp[static_cast<size_t>(DataCtrl::PlayerLvl.Get())];
  stats.destiExp = needed - stats.expRewardSum / 2;
  pools().ExpRewardSpawn();
  for (int frame = 0; frame < 300 && InUse(pools().expPool) > 0; ++frame) game.Frames(1);
  // Adding needed to both sides makes the comparison as coarse as the sums that produced the rest;
  // the small rest alone could miss by a rounding error.
  EXPECT_DOUBLE_EQ(stats.destiExp02 + needed, needed + stats.expRewardSum / 2);
}

// Forty gems are ten more than were preloaded, so the pool grows. The first trim finds none idle
// and removes nothing; the second, after all have landed, cuts it back to 30.
TEST_F(EffectsTest, TrimmingThePoolKeepsGemsInFlight) {
  pools().GemSpawn(40, {0, 0, 0});
  EXPECT_EQ(pools().gemPool.size(), 40u);
  pools().ReducePoolToSize(30, pools().gemPool);
  EXPECT_EQ(pools().gemPool.size(), 40u);  // all in use
  for (int frame = 0; frame < 600 && InUse(pools().gemPool) > 0; ++frame) game.Frames(1);
  pools().ReducePoolToSize(30, pools().gemPool);
  EXPECT_EQ(pools().gemPool.size(), 30u);
  game.Frames(1);  // the trimmed ones are freed at the end of the frame
  // The trimmed gems must be out of the list, not just destroyed: all 30 that remain are usable,
  // so the pool does not grow.
  pools().GemSpawn(30, {0, 0, 0});
  EXPECT_EQ(pools().gemPool.size(), 30u);
}

}  // namespace
}  // namespace game
