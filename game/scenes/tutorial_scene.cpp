/*
 * Connects already built parts of the scene to the managers that control them. One function looks
 * up menu buttons by name under the canvas and stores them in whichever manager singletons exist;
 * the other creates the TutorialManager, gives it the fight objects it works with and builds its
 * hidden victory banner.
 */
#include "game/scenes/tutorial_scene.h"

#include "engine/scene/node.h"
#include "game/combat/opponent_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/my_info_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/tutorial_manager.h"
#include "game/scenes/scene_parts.h"

namespace game {

void AttachMenuButtons(engine::Node& canvas) {
  // The panel number completes the node name, so bottom(3) looks for "BottomBtn3"; a missing
  // button gives null.
  auto bottom = [&canvas](int panel) { return canvas.Find("BottomBtn" + std::to_string(panel)); };
  if (MyInfoManager::Instance != nullptr) MyInfoManager::Instance->menuButton = bottom(0);
  if (UpgradeManager::instance != nullptr) UpgradeManager::instance->menuButton = bottom(1);
  if (ItemManager::Instance != nullptr) ItemManager::Instance->menuButton = bottom(2);
  if (OpponentManager::instance != nullptr) OpponentManager::instance->menuButton = bottom(3);
  if (GachaManager::Instance != nullptr) GachaManager::Instance->menuButton = bottom(4);
  if (UIManager::instance != nullptr) {
    // The options keep their panel with their manager from the title on; this scene only has the button.
    for (engine::Node* button :
         {bottom(8), canvas.Find("GemShopBtn"), canvas.Find("OptionBtn"), canvas.Find("ChallengeBtnText")}) {
      // Buttons that were not found are dropped, so this list never receives a null from here.
      if (button != nullptr) UIManager::instance->tutorialHiddenButtons.push_back(button);
    }
  }
}

// The manager keeps the addresses of the three references, so those objects must outlive its use
// of them.
void BuildTutorial(engine::Node& root, engine::Node& canvas, AttackButton& attackBtn, ParryButton& parryBtn,
                   AnimEventManager& opponentFlags) {
  auto& tutorial = root.AddChild("TutorialManager").AddComponent<TutorialManager>();
  tutorial.attackBtn = &attackBtn;
  tutorial.parryBtn = &parryBtn;
  tutorial.opponentAnimEvent = &opponentFlags;
  // Over the arena, under the top bar: the banner of the first victory.
  engine::Image& banner = scene_parts::Picture(canvas, "winText", 0, 160, "hud/toast", 660, 110);
  engine::Node& win = banner.node();
  scene_parts::KeyLabel(win, "winTextLabel", 0, 0, 40, "tutorial_win", engine::Color::Bytes(255, 222, 62))
      .maxWidth = 620;
  // Besides being inactive, the banner starts at zero width and height, so activating it is not
  // enough: its scale must also be raised. The label is its child and scales with it.
  win.localScale = {0, 0, 1};
  win.SetActive(false);
  tutorial.winText = &win;
}

}  // namespace game
