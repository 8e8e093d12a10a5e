#pragma once
// Owns every short-lived object of the fight: damage numbers, hit sparks, coins, EXP orbs, gems and the
// gacha reveal effects. Each kind has a pool filled at start-up and reused afterwards; an empty pool grows
// by one, so a blow never allocates once its pool is warm. Objects go back by deactivating themselves.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"

namespace engine {
class Node;
}

namespace game {

class ObjectPoolingManager : public engine::Behaviour {
 public:
  static inline ObjectPoolingManager* instance = nullptr;

  // Spark kinds, by the blow they show.
  enum SparkKind {
    kBlockSpark,
    kHitSpark,
    kCriticalSpark,
    kSuperCriticalSpark,
    kUltraCriticalSpark,
    kBeyondSpark
  };
  static constexpr int kSparkKinds = 6;
  // Damage targets and kinds, as the fighters' blows name them.
  static constexpr int kWhoPlayer = 1, kWhoOpponent = 2, kWhoCarriage = 3;
  static constexpr int kKindNormal = 1, kKindCounter = 2, kKindBlocked = 3;

  // How to make one more object of a kind: its node's name and scale, and the components it carries.
  struct Template {
    std::string name;
    engine::Vec3 scale = engine::Vec3::One();
    std::function<void(engine::Node&)> build;
  };
  using Pool = std::vector<engine::Node*>;

  ObjectPoolingManager();
  ~ObjectPoolingManager() override;

  Template Exp, Gold, Gem, DamageText, GachaParticle_Big, GachaParticle_Medium, GachaParticle_Small;
  std::array<Template, kSparkKinds> HitParticle;
  engine::Node *GoldExpParents = nullptr, *GemParents = nullptr, *DamageTextParents = nullptr,
               *HitEffectParents = nullptr, *GachaParticleParents = nullptr;
  engine::Vec3 SpawnPos{}, TrainingRewardSpawnPos{};

  int goldPreLoadAmount = 0, expPreLoadAmount = 0, gemPreLoadAmount = 0, damageTextPreLoadAmount = 0,
      gachaParticleBigPreLoadAmount = 0, gachaParticleMediumPreLoadAmount = 0,
      gachaParticleSmallPreLoadAmount = 0;
  std::array<int, kSparkKinds> hitEffectPreLoadAmount{};

  Pool goldPool, expPool, gemPool, damageTextPool, gachaParticlePool_Big, gachaParticlePool_Medium,
      gachaParticlePool_Small;
  std::array<Pool, kSparkKinds> hitEffectPool;

  // What the last spawn used.
  engine::Color damageColor{1, 0, 0, 1};
  engine::Vec3 DamageTextSpawnPos{}, HitEffectSpawnPos{};
  float DamageTextScale = 1;
  engine::Node* SpawnedHitEffect = nullptr;
  float hitEffectScalePow = 1;
  int poolKind = kHitSpark;
  int ParticleKind = 0;
  Pool* pool = nullptr;

  // Where numbers and sparks show on each target; element 0 of a spark list is the clash point of a
  // block, the others are random hit points.
  engine::Vec3 PlayerDamageTextSpawnPos{}, OpponentDamageTextSpawnPos{}, GoldenCarriageDamageTextSpawnPos{};
  std::vector<engine::Vec3> PlayerHitEffectSpawnPos, OpponentHitEffectSpawnPos,
      GoldenCarriageHitEffectSpawnPos;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  // One damage number and one spark for a blow on `Who` of kind `Kind`.
  void DamageTextSpawn(double damage, int Who, int Kind, bool isCritical);
  // The pick-ups of a training victory: one EXP orb and ten coins.
  void GetObjectReward();
  // Gold-mode coins: 0 one coin at the last hit point, 1 fifty coins from the carriage.
  void GetGoldModeReward(int kind);
  void GoldRewardSpawn(int num, int kind);
  void ExpRewardSpawn();
  void GoldModeSingleRewardSpawn();
  // Gems flying to the gem counter from a point, or from a node such as a reward button.
  void GemSpawn(int quantity, engine::Vec3 position);
  void RewardGemSpawn(const engine::Node& anchor, int gemCount);
  // A gacha reveal effect: kind 1 big, 2 to 11 medium, 12 to 55 small.
  void GachaParicleSpawn(int kind, engine::Vec3 position);
  // Destroys inactive objects from the end of the pool until it holds no more than `targetSize`.
  void ReducePoolToSize(int targetSize, Pool& target);

  // The damage number's text: the big-number form from 10 up, one decimal below 10 when the fraction
  // shows, else the whole number.
  static std::string DamageNumberText(double damage);

 private:
  engine::Node& Take(Pool& from, const Template& kind, engine::Node* parent);
  engine::Node& Create(Pool& into, const Template& kind, engine::Node* parent);
  void Fill(Pool& into, const Template& kind, engine::Node* parent, int count);
  void SpawnCoin(int goldModeRewardKind, bool isDestroyReward);
  int CriticalSparkKind() const;
};

}  // namespace game
