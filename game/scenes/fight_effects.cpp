/*
 * Fills the pooling manager with recipes, parent nodes and spawn points for the fight's
 * short-lived objects. A recipe is a name, a scale and a function that dresses an empty node; the
 * functions are only stored here and run later, when a pool needs a node. The HUD's exp slider,
 * gold text and gem text must already be set, since they are dereferenced at the end.
 */
#include "game/scenes/fight_effects.h"

#include <string>
#include <utility>

#include "engine/physics/body2d.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/effects/damage_text_move.h"
#include "game/effects/object_pooling_manager.h"
#include "game/effects/particle_manager.h"
#include "game/effects/reward_spawn_move.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/ui_manager.h"

namespace game {

void BuildFightEffects(engine::Node& root, engine::Node& arena, engine::Node& canvas, UIManager& hud) {
  auto& pools = root.AddChild("ObjectPoolingManager").AddComponent<ObjectPoolingManager>();
  // Sparks first, numbers over them: a number is what the player reads.
  pools.HitEffectParents = &arena.AddChild("HitEffects");
  pools.DamageTextParents = &arena.AddChild("DamageTexts");
  pools.GoldExpParents = &canvas.AddChild("GoldExpRewards");
  pools.GemParents = &canvas.AddChild("GemRewards");
  // The gacha's bursts glow behind the result tiles when the result panel holds a place for them.
  pools.GachaParticleParents = canvas.Find("GachaParticles");
  // Without that place the bursts get their own node on the canvas, so the parent is set either
  // way. Building the result panel before this call is what lets the lookup succeed.
  if (pools.GachaParticleParents == nullptr) pools.GachaParticleParents = &canvas.AddChild("GachaParticles");

  pools.DamageText = {"DamageText", engine::Vec3::One(), [](engine::Node& node) {
                        auto& body = node.AddComponent<engine::Body2D>();  // rises about 130 units
                        auto& label = node.AddComponent<engine::Text>();
                        label.fontSize = 52;
                        node.AddComponent<LocalizationFontModifier>();
                        auto& move = node.AddComponent<DamageTextMove>();
                        // The mover works on the body and label of its own node, so both are added
                        // before it.
                        move.rb = &body;
                        move._damageText = &label;
                      }};
  // Returns a recipe that owns its sprite name and size. They are captured by value because the
  // recipe runs after this function has ended.
  auto picture = [](std::string sprite, float size) {
    return [sprite = std::move(sprite), size](engine::Node& node) {
      auto& image = node.AddComponent<engine::Image>(sprite);
      image.width = image.height = size;
    };
  };
  auto particle = [picture](std::string sprite, float size) {
    return [show = picture(std::move(sprite), size)](engine::Node& node) {
      show(node);
      node.AddComponent<ParticleManager>();
    };
  };
  // Sparks grow with the blow's tier.
  static constexpr float kSparkScale[] = {0.8f, 1.0f, 1.2f, 1.35f, 1.5f, 1.7f};
  for (int kind = 0; kind < ObjectPoolingManager::kSparkKinds; ++kind) {
    // The table needs one entry per spark kind; with six entries, a larger kSparkKinds would read
    // past its end. Kind 2, for instance, becomes "HitEffect2" with sprite "fight/spark/2", and
    // its 140 picture at scale 1.2 shows 168 across.
    const float scale = kSparkScale[kind];
    pools.HitParticle[static_cast<size_t>(kind)] = {"HitEffect" + std::to_string(kind),
                                                    {scale, scale, 1},
                                                    particle("fight/spark/" + std::to_string(kind), 140)};
  }
  pools.GachaParticle_Big = {"GachaParticleBig", engine::Vec3::One(), particle("gacha/particle_big", 400)};
  pools.GachaParticle_Medium = {"GachaParticleMedium", engine::Vec3::One(),
                                particle("gacha/particle_medium", 160)};
  pools.GachaParticle_Small = {"GachaParticleSmall", engine::Vec3::One(),
                               particle("gacha/particle_small", 90)};

  auto pickUp = [picture](std::string sprite, float size, int kind) {
    return [show = picture(std::move(sprite), size), kind](engine::Node& node) {
      show(node);
      auto& body = node.AddComponent<engine::Body2D>();  // before the flight, which steers after it
      body.gravityScale = 0.5f;
      auto& move = node.AddComponent<RewardSpawnMove>();
      move.rb = &body;
      // Exp, gold and gem share this recipe; apart from picture and size, the kind is what tells
      // them apart.
      move.kind = kind;
    };
  };
  pools.Exp = {"Exp", engine::Vec3::One(), pickUp("icon/exp", 56, RewardSpawnMove::kExp)};
  pools.Gold = {"Gold", engine::Vec3::One(), pickUp("icon/gold", 44, RewardSpawnMove::kGold)};
  pools.Gem = {"Gem", engine::Vec3::One(), pickUp("icon/gem", 44, RewardSpawnMove::kGem)};

  // The fighters stand at x -150 and 150 with their feet at y -80; the carriage takes the opponent's place.
  // Numbers start at the chest and rise about 130 units, staying clear of the bars above the heads.
  pools.PlayerDamageTextSpawnPos = {-150, 90, 0};
  pools.OpponentDamageTextSpawnPos = {150, 90, 0};
  pools.GoldenCarriageDamageTextSpawnPos = {150, 80, 0};
  pools.PlayerHitEffectSpawnPos = {
      {0, 110, 0}, {-140, 150, 0}, {-120, 100, 0}, {-160, 60, 0}, {-130, 190, 0}};
  // Mirrors the player's list in x, point by point; the first point, at x 0, lies midway between
  // the fighters and is the same in both. Move one list and the other should follow.
  pools.OpponentHitEffectSpawnPos = {{0, 110, 0}, {140, 150, 0}, {120, 100, 0}, {160, 60, 0}, {130, 190, 0}};
  pools.GoldenCarriageHitEffectSpawnPos = {{150, 60, 0}, {110, 90, 0}, {170, 40, 0}, {150, 120, 0}};
  pools.TrainingRewardSpawnPos = {150, 60, 0};
  // Starts out equal to the training reward's point.
  pools.SpawnPos = pools.TrainingRewardSpawnPos;

  // The counters the pick-ups fly to, listed as exp, gold, gem. The order carries meaning, as the
  // list holds bare nodes with nothing to say which is which.
  hud.DestiPos = {&hud.ExpSlider->node(), &hud.GoldText->node(), &hud.GemText->node()};
}

}  // namespace game
