#include "game/scenes/arena.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/anim/fighter_look.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/combat/anim_event_manager.h"
#include "game/content/game_content.h"
#include "game/effects/bg_manager.h"

namespace game {

Arena BuildArena(engine::Node& root, const GameContent& content) {
  // The fighters: each body has its animator and the flags its clips set. Positions in design units of
  // the 720 x 1280 canvas, from its centre, y up.
  engine::Node& arena = root.AddChild("Arena");
  // The background first, so everything of the arena draws over it; one ground per stage.
  auto& background = root.AddChild("BgManager").AddComponent<BgManager>();
  for (engine::Node* layer : {&arena.AddChild("BGForShakingSprite"), &arena.AddChild("BGSprite")}) {
    auto& image = layer->AddComponent<engine::Image>();
    image.width = 760;
    image.height = 1340;
    (layer->name() == "BGSprite" ? background.BGSprite : background.BGForShakingSprite) = &image;
  }
  for (int stage = 0; stage < 8; ++stage) {
    background.TrainingBG.push_back("bg/training/" + std::to_string(stage));
    background.FightBG.push_back("bg/fight/" + std::to_string(stage));
  }
  auto fighter = [&arena](const char* name, float x,
                          std::shared_ptr<const engine::AnimatorController> graph) {
    engine::Node& body = arena.AddChild(name);
    body.SetTag(name);
    body.localPosition = {x, -80, 0};
    auto& animator = body.AddComponent<engine::Animator>(std::move(graph));
    auto& flags = body.AddComponent<AnimEventManager>();
    animator.SetEventReceiver([&flags](std::string_view event) { flags.OnAnimationEvent(event); });
    // What the painter draws on the pose; the player's and the opponent's managers keep it current.
    auto& look = body.AddComponent<engine::FighterLook>(std::string_view(name) == "Opponent");
    return Fighter{&animator, &flags, &look};
  };
  const Fighter player = fighter("Player", -150, content.animations.player);
  const Fighter opponent = fighter("Opponent", 150, content.animations.opponent);
  return Arena{&arena, player, opponent};
}

engine::Node& BuildWindUpWarning(engine::Node& arena) {
  // In the arena under the damage numbers: a burst beside the opponent's head, and a hot halo round the
  // parry button (the arena draws first, so it glows from behind the button), both shown for exactly as
  // long as the warning.
  engine::Node& exclamation = arena.AddChild("exclamationMark");
  engine::Node& burst = exclamation.AddChild("burst");
  burst.localPosition = {235, 250, 0};
  auto& burstImage = burst.AddComponent<engine::Image>("fight/exclamation");
  burstImage.width = burstImage.height = 96;
  engine::Node& halo = exclamation.AddChild("parryHalo");
  halo.localPosition = {-170, -470, 0};
  auto& haloImage = halo.AddComponent<engine::Image>("fight/press_halo");
  haloImage.width = 372;
  haloImage.height = 212;
  exclamation.SetActive(false);
  return exclamation;
}

}  // namespace game
