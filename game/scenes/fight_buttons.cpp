/*
 * Builds both fight buttons with two shared lambdas: one makes the node with its image and Button,
 * the other adds the dark layer and the hint that an ActionButton points to. The returned struct
 * only holds pointers into the canvas's tree, so it is valid while those nodes live.
 */
#include "game/scenes/fight_buttons.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "game/combat/attack_button.h"
#include "game/combat/image_bouncer.h"
#include "game/combat/parry_button.h"

namespace game {

FightButtons BuildFightButtons(engine::Node& canvas) {
  auto button = [&canvas](const char* name, float x, const char* sprite) -> engine::Button& {
    engine::Node& node = canvas.AddChild(name);
    // With a width of 300, x of 170 and -170 leaves a gap of 40 between the buttons, from -20 to
    // 20.
    node.localPosition = {x, -470, 0};  // clear of the bottom menu
    auto& image = node.AddComponent<engine::Image>(sprite);
    image.width = 300;
    image.height = 140;
    return node.AddComponent<engine::Button>();
  };
  auto fightButton = [](ActionButton& action) {
    engine::Node& layer = action.node().AddChild("disableLayer");
    auto& layerImage = layer.AddComponent<engine::Image>("button/disable_layer");
    layerImage.width = 300;
    layerImage.height = 140;
    // Starts fully transparent, so the layer shows nothing until its colour is changed.
    layerImage.color = engine::Color::Clear();
    action.disableLayer = &layerImage;
    engine::Node& hint = action.node().AddChild("animatedClickImage");
    hint.localPosition = {60, 60, 0};
    hint.AddComponent<engine::Image>("tutorial/pointer");
    hint.AddComponent<ImageBouncer>();
    hint.SetActive(false);
    action.animatedClickImage = &hint;
  };
  engine::Button& attackBtn = button("attackBtn", 170, "button/attack");
  engine::Button& parryBtn = button("parryBtn", -170, "button/parry");
  // The action takes the Button of its own node, so the Button has to be added first.
  auto& attackButton = attackBtn.node().AddComponent<AttackButton>(attackBtn);
  auto& parryButton = parryBtn.node().AddComponent<ParryButton>(parryBtn);
  fightButton(attackButton);
  fightButton(parryButton);
  attackBtn.node().SetActive(false);  // shown once the remote settings are known
  return FightButtons{&attackBtn, &parryBtn, &attackButton, &parryButton};
}

}  // namespace game
