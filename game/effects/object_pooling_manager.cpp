/*
 * Keeps lists of ready-made scene nodes for coins, orbs, gems, damage numbers and sparks, and
 * hands them out instead of building new ones. Start fills the pools; later every spawn goes
 * through Take, which answers an inactive node or creates one more. The active flag is the only
 * mark of use: a spawn sets it, and the object returns to its pool by switching itself off.
 * SpawnPos and HitEffectSpawnPos are shared between calls, so a method that spawns coins or the
 * orb sets SpawnPos first, and gold mode rewards start where the last blow's spark was.
 */
#include "game/effects/object_pooling_manager.h"

#include <cmath>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/text.h"
#include "game/combat/fever_manager.h"
#include "game/core/data_ctrl.h"
#include "game/effects/reward_spawn_move.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/big_number.h"

namespace game {
namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kCriticalYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr int kVictoryCoins = 10;
constexpr int kCarriageCoins = 50;
// A critical row that has reached this value counts as full, and CriticalSparkKind looks at the
// next one.
constexpr int kMaxProbability = 1000;

}  // namespace

ObjectPoolingManager::ObjectPoolingManager() {
  instance = this;
}

ObjectPoolingManager::~ObjectPoolingManager() {
  if (instance == this) instance = nullptr;
}

void ObjectPoolingManager::Start() {
  goldPreLoadAmount = 10;
  expPreLoadAmount = 1;
  gemPreLoadAmount = 30;
  damageTextPreLoadAmount = 10;
  gachaParticleBigPreLoadAmount = 1;
  gachaParticleMediumPreLoadAmount = 10;
  gachaParticleSmallPreLoadAmount = 10;
  // Sparks by kind, to what a fight keeps alive at once (a spark shows for two seconds): made now, so a
  // blow never makes one.
  hitEffectPreLoadAmount = {3, 6, 3, 3, 1, 1};

  Fill(goldPool, Gold, GoldExpParents, goldPreLoadAmount);
  Fill(expPool, Exp, GoldExpParents, expPreLoadAmount);
  Fill(gemPool, Gem, GemParents, gemPreLoadAmount);
  Fill(damageTextPool, DamageText, DamageTextParents, damageTextPreLoadAmount);
  Fill(gachaParticlePool_Big, GachaParticle_Big, GachaParticleParents, gachaParticleBigPreLoadAmount);
  Fill(gachaParticlePool_Medium, GachaParticle_Medium, GachaParticleParents,
       gachaParticleMediumPreLoadAmount);
  Fill(gachaParticlePool_Small, GachaParticle_Small, GachaParticleParents, gachaParticleSmallPreLoadAmount);
  for (size_t k = 0; k < hitEffectPool.size(); ++k) {
    Fill(hitEffectPool[k], HitParticle[k], HitEffectParents, hitEffectPreLoadAmount[k]);
  }
}

// Builds one object, inactive, and adds it to the pool. The scene tree owns the node and the pool
// keeps only a pointer, so whoever destroys a node must also take it out of its list. Without a
// parent it hangs under this manager's own node.
engine::Node& ObjectPoolingManager::Create(Pool& into, const Template& kind, engine::Node* parent) {
  engine::Node& object = (parent != nullptr ? *parent : node()).AddChild(kind.name);
  // Made inactive, so nothing of its life starts before it is used.
  object.SetActive(false);
  object.localScale = kind.scale;
  object.SetWorldPosition(SpawnPos);
  if (kind.build) kind.build(object);
  into.push_back(&object);
  return object;
}

void ObjectPoolingManager::Fill(Pool& into, const Template& kind, engine::Node* parent, int count) {
  // A negative count would become a huge size once converted, so it is held at zero; the loop
  // below then makes nothing.
  into.reserve(into.size() + static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) Create(into, kind, parent);
}

// The object comes back still inactive, so the caller can place and set it up first. It must be
// activated before the next Take on the same pool, or that call answers the same object again.
engine::Node& ObjectPoolingManager::Take(Pool& from, const Template& kind, engine::Node* parent) {
  for (engine::Node* object : from) {
    if (!object->activeSelf()) return *object;
  }
  return Create(from, kind, parent);
}

// From 10 up the number is shortened by ChangeNumber. Below that, a fraction of 0.1 or less is
// dropped: 7.25 shows one decimal, 7.05 shows as 7. Being static, it takes the culture from the
// current engine, which must exist.
std::string ObjectPoolingManager::DamageNumberText(double damage) {
  const engine::Culture& culture = engine::Engine::Current()->culture();
  if (damage >= 10) return ChangeNumber(damage, culture);
  const engine::NumberPattern pattern = damage - std::floor(damage) > 0.1
                                            ? engine::NumberPattern::OneDecimal
                                            : engine::NumberPattern::WholeNumber;
  return std::string(engine::FormatNumber(damage, pattern, culture).View());
}

// The first row that is not yet full decides: with the critical row at 1000 and the super-critical
// one at 400, the answer is the super-critical spark.
int ObjectPoolingManager::CriticalSparkKind() const {
  if (DataCtrl::PlayerCriticalProbability < kMaxProbability) return kCriticalSpark;
  if (DataCtrl::PlayerSuperCriticalProbability < kMaxProbability) return kSuperCriticalSpark;
  if (DataCtrl::PlayerUltraCriticalProbability < kMaxProbability) return kUltraCriticalSpark;
  return kBeyondSpark;
}

// Shows one blow as a spark and a number. It first works out colour, scale, spark kind and places
// from who was hit and how, then takes one object from each pool. The results stay in members, and
// HitEffectSpawnPos is read again by GetGoldModeReward.
void ObjectPoolingManager::DamageTextSpawn(double damage, int Who, int Kind, bool isCritical) {
  damageColor = kRed;
  DamageTextScale = 1;
  const std::vector<engine::Vec3>* sparkPoints = &PlayerHitEffectSpawnPos;
  if (Who == kWhoOpponent) sparkPoints = &OpponentHitEffectSpawnPos;
  if (Who == kWhoCarriage) sparkPoints = &GoldenCarriageHitEffectSpawnPos;
  DamageTextSpawnPos = Who == kWhoOpponent   ? OpponentDamageTextSpawnPos
                       : Who == kWhoCarriage ? GoldenCarriageDamageTextSpawnPos
                                             : PlayerDamageTextSpawnPos;
  // Any point but the clash point; a list of one or none leaves the last point in place.
  if (sparkPoints->size() > 1) {
    HitEffectSpawnPos = (*sparkPoints)[static_cast<size_t>(
        engine().random().Range(1, static_cast<int>(sparkPoints->size())))];
  } else if (!sparkPoints->empty()) {
    HitEffectSpawnPos = sparkPoints->front();
  }
  // Blows on the player stay red at their plain size. On the others a critical wins over the fever
  // colour, so the 1.3 and 1.1 factors never combine.
  if (Who != kWhoPlayer) {
    if (isCritical) {
      damageColor = kCriticalYellow;
      DamageTextScale *= 1.3f;
    } else if (DataCtrl::IsFever && FeverManager::instance != nullptr) {
      damageColor = FeverManager::instance->baseColor;
      DamageTextScale *= 1.1f;
    }
  }

  poolKind = kHitSpark;
  hitEffectScalePow = 1;
  if (Kind == kKindBlocked) {
    // This multiplies the factor set above, so a blocked critical shows at 1.3 * 0.7 = 0.91.
    DamageTextScale *= 0.7f;
    poolKind = kBlockSpark;
    hitEffectScalePow = isCritical ? 1.5f : 1.0f;
    // Blocks between the fighters ring at their clash point.
    if (Who != kWhoCarriage && !PlayerHitEffectSpawnPos.empty())
      HitEffectSpawnPos = PlayerHitEffectSpawnPos[0];
  } else {
    if (Kind == kKindCounter) {
      DamageTextScale *= 1.3f;
      hitEffectScalePow = 1.2f;
    }
    if (isCritical) poolKind = CriticalSparkKind();
  }

  const size_t spark = static_cast<size_t>(poolKind);
  engine::Node& effect = Take(hitEffectPool[spark], HitParticle[spark], HitEffectParents);
  effect.SetWorldPosition(HitEffectSpawnPos);
  effect.SetActive(true);
  // The scale is computed from the template each time, never from the node, so a reused spark does
  // not keep its last blow's factor.
  effect.localScale = HitParticle[spark].scale * hitEffectScalePow;
  SpawnedHitEffect = &effect;

  engine::Node& number = Take(damageTextPool, DamageText, DamageTextParents);
  number.SetWorldPosition(DamageTextSpawnPos);
  number.localScale = DamageText.scale * DamageTextScale;
  if (auto* text = number.GetComponentInChildren<engine::Text>()) {
    // Sets the alpha as well, which the previous flight had faded.
    text->color = damageColor;
    text->text = DamageNumberText(damage);
  }
  // Comes last because DamageTextMove starts its push and its one second timer when the node is
  // enabled.
  number.SetActive(true);
}

// Starts from SpawnPos as the caller left it. The two reward fields are written on every use,
// since a reused coin still holds those of its last flight.
void ObjectPoolingManager::SpawnCoin(int goldModeRewardKind, bool isDestroyReward) {
  engine::Node& coin = Take(goldPool, Gold, GoldExpParents);
  coin.SetWorldPosition(SpawnPos);
  if (auto* move = coin.GetComponent<RewardSpawnMove>()) {
    move->goldModeRewardKind = goldModeRewardKind;
    move->isDestroyReward = isDestroyReward;
  }
  coin.SetActive(true);
}

void ObjectPoolingManager::GoldRewardSpawn(int num, int kind) {
  for (int i = 0; i < num; ++i) SpawnCoin(kind, kind == 0);
}

void ObjectPoolingManager::ExpRewardSpawn() {
  engine::Node& orb = Take(expPool, Exp, GoldExpParents);
  orb.SetWorldPosition(SpawnPos);
  orb.SetActive(true);
}

void ObjectPoolingManager::GoldModeSingleRewardSpawn() {
  SpawnCoin(0, false);
}

// SpawnPos has to be set before the two spawns, which both read it. The orb and the ten coins
// therefore start from the same place.
void ObjectPoolingManager::GetObjectReward() {
  SpawnPos = TrainingRewardSpawnPos;
  ExpRewardSpawn();
  GoldRewardSpawn(kVictoryCoins, 0);
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayOpponentRewardEfx("CoinsEfx");
}

// Kind 1 drops 50 coins from the carriage's first hit point; any other kind drops a single coin at
// the last spark. With no carriage points listed, the 50 start at the last spark too.
void ObjectPoolingManager::GetGoldModeReward(int kind) {
  SpawnPos = HitEffectSpawnPos;
  if (kind == 1) {
    if (!GoldenCarriageHitEffectSpawnPos.empty()) SpawnPos = GoldenCarriageHitEffectSpawnPos[0];
    for (int i = 0; i < kCarriageCoins; ++i) SpawnCoin(1, false);
  } else {
    GoldModeSingleRewardSpawn();
  }
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayOpponentRewardEfx("CoinsEfx");
}

// A quantity of zero or less spawns nothing. Asking for more than are idle makes the pool grow for
// good, until ReducePoolToSize trims it.
void ObjectPoolingManager::GemSpawn(int quantity, engine::Vec3 position) {
  for (int i = 0; i < quantity; ++i) {
    engine::Node& gem = Take(gemPool, Gem, GemParents);
    gem.SetWorldPosition(position);
    gem.SetActive(true);
  }
}

void ObjectPoolingManager::RewardGemSpawn(const engine::Node& anchor, int gemCount) {
  GemSpawn(gemCount, anchor.WorldPosition());
}

// The size goes by the number: 1 is big, 2 to 11 medium and 12 to 55 small. Any other value is
// noted in ParticleKind but spawns nothing and leaves the pool member as it was.
void ObjectPoolingManager::GachaParicleSpawn(int kind, engine::Vec3 position) {
  ParticleKind = kind;
  Pool* target = nullptr;
  const Template* made = nullptr;
  if (kind == 1) {
    target = &gachaParticlePool_Big;
    made = &GachaParticle_Big;
  } else if (kind >= 2 && kind <= 11) {
    target = &gachaParticlePool_Medium;
    made = &GachaParticle_Medium;
  } else if (kind >= 12 && kind <= 55) {
    target = &gachaParticlePool_Small;
    made = &GachaParticle_Small;
  } else {
    return;  // no reveal of that size
  }
  pool = target;
  engine::Node& effect = Take(*target, *made, GachaParticleParents);
  effect.SetWorldPosition(position);
  effect.SetActive(true);
}

// Walks from the back, so erasing an entry does not move those still to be visited. Objects in use
// are skipped, so the pool may stay above the target: 40 gems, of which 35 are flying, only come
// down to 35 for a target of 30.
void ObjectPoolingManager::ReducePoolToSize(int targetSize, Pool& target) {
  for (size_t i = target.size(); i-- > 0 && target.size() > static_cast<size_t>(std::max(targetSize, 0));) {
    engine::Node* object = target[i];
    if (object->activeSelf()) continue;  // in use: it stays
    object->Destroy();
    target.erase(target.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The sparks are reported as one sum over all kinds, while coins and numbers also show how many
// are in use.
void ObjectPoolingManager::Inspect(engine::Inspector& inspector) const {
  auto inUse = [](const Pool& p) {
    int count = 0;
    for (const engine::Node* object : p) count += object->activeSelf() ? 1 : 0;
    return count;
  };
  inspector.Field("goldPool", static_cast<int>(goldPool.size()));
  inspector.Field("goldInUse", inUse(goldPool));
  inspector.Field("expPool", static_cast<int>(expPool.size()));
  inspector.Field("gemPool", static_cast<int>(gemPool.size()));
  inspector.Field("damageTextPool", static_cast<int>(damageTextPool.size()));
  inspector.Field("damageTextInUse", inUse(damageTextPool));
  int sparks = 0;
  for (const Pool& p : hitEffectPool) sparks += static_cast<int>(p.size());
  inspector.Field("hitEffectPool", sparks);
  inspector.Field("poolKind", poolKind);
}

}  // namespace game
