#include "game/scenes/game_scene.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/arena_unit.h"
#include "game/combat/attack_button.h"
#include "game/combat/balancing_tool.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/parry_button.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/effects/camera_shake.h"
#include "game/presentation/language_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/item_manager.h"
#include "game/rewards/premium_mode_manager.h"
#include "game/scenes/account_linking_scene.h"
#include "game/scenes/achievement_panel.h"
#include "game/scenes/arena.h"
#include "game/scenes/booster_panel.h"
#include "game/scenes/call_icons.h"
#include "game/scenes/challenge_panels.h"
#include "game/scenes/daily_reward_panel.h"
#include "game/scenes/fever_and_gold_mode.h"
#include "game/scenes/fight_buttons.h"
#include "game/scenes/fight_effects.h"
#include "game/scenes/gacha_panel.h"
#include "game/scenes/hud.h"
#include "game/scenes/item_panel.h"
#include "game/scenes/my_info_panel.h"
#include "game/scenes/opponent_panel.h"
#include "game/scenes/panels.h"
#include "game/scenes/rate_us_panel.h"
#include "game/scenes/shop_panel.h"
#include "game/scenes/signal_cues_scene.h"
#include "game/scenes/sound_and_toast.h"
#include "game/scenes/tutorial_scene.h"
#include "game/scenes/upgrade_panel.h"

namespace game {
namespace {

// The opponent's portraits (one per entry of the classic roster), aura, blood spots and their colours.
void BuildOpponentLooks(OpponentManager& manager, engine::Node& body) {
  for (int entry = 0; entry < OpponentData::kClassicOpponentLimit; ++entry) {
    manager.OpponentSprite.push_back("opponent/portrait/" + std::to_string(entry));
  }
  engine::Node& aura = body.AddChild("AuraFX");
  aura.SetActive(false);
  manager.AuraFX = &aura;
  manager.EvilAuraColor = engine::Color::Bytes(255, 60, 60);
  manager.DemonicAuraColor = engine::Color::Bytes(170, 70, 255);
  manager.CursedAuraColor = engine::Color::Bytes(90, 220, 120);
  manager.InfernalAuraColor = engine::Color::Bytes(255, 140, 30);
  manager.OpponentBlood.assign(6, OpponentManager::kNoBlood);
  manager.BloodSprite = {"fight/blood/0", "fight/blood/1", "fight/blood/2"};
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameContent& content) {
  engine::Node& root = scene.root();
  // The tuning numbers first: everything built after reads them.
  root.AddChild("BalancingTool").AddComponent<BalancingTool>().config = &content.balancing;
  // Every text the localization fills sits below this marker.
  engine::Node& holder = root.AddChild("GameHolder");
  engine::Node& testText = holder.AddChild("TestText");
  testText.AddComponent<engine::Text>("TEST");
  testText.localPosition = {0, 600, 0};

  const Arena arena = BuildArena(root, content);
  const Fighter player = arena.player;
  const Fighter opponent = arena.opponent;
  engine::Node& canvas = holder.AddChild("Canvas");
  const FightButtons fight = BuildFightButtons(canvas);
  engine::Button& attackBtn = *fight.attackBtn;
  engine::Button& parryBtn = *fight.parryBtn;
  AttackButton& attackButton = *fight.attack;
  ParryButton& parryButton = *fight.parry;
  engine::Node& exclamation = BuildWindUpWarning(*arena.node);

  auto& items = root.AddChild("ItemManager").AddComponent<ItemManager>(content.items, &content.balancing);
  auto& stats = root.AddChild("PlayerData").AddComponent<PlayerData>();
  stats.playerFlags = player.flags;
  stats.look = player.look;
  stats.opponentFlags = opponent.flags;
  // Blood splashes of a challenge, over the player's body.
  stats.BloodSprite = {"fight/blood/0", "fight/blood/1", "fight/blood/2"};
  static constexpr engine::Vec3 kBloodSpots[] = {{-30, 120, 0}, {10, 135, 0},  {-15, 90, 0}, {25, 80, 0},
                                                 {-40, 40, 0},  {0, 50, 0},    {35, 30, 0},  {-25, 0, 0},
                                                 {20, -10, 0},  {-35, -50, 0}, {5, -60, 0},  {30, -70, 0}};
  for (const engine::Vec3& position : kBloodSpots) {
    engine::Node& spot = player.animator->node().AddChild("blood");
    spot.localPosition = position;
    stats.PlayerBlood.push_back(&spot.AddComponent<engine::Image>());
    spot.SetActive(false);
  }

  // The roster before the game manager, whose start-up respawns the opponent from it.
  auto& roster = root.AddChild("OpponentData").AddComponent<OpponentData>();
  roster.EvilSkinColor = engine::Color::Bytes(150, 45, 45);
  roster.DemonicSkinColor = engine::Color::Bytes(105, 50, 140);
  roster.CursedSkinColor = engine::Color::Bytes(70, 125, 70);
  roster.InfernalSkinColor = engine::Color::Bytes(235, 95, 25);

  auto& opponentManager = root.AddChild("OpponentManager").AddComponent<OpponentManager>();
  opponentManager.OpponentAnim = opponent.animator;
  opponentManager.PlayerAnim = player.animator;
  opponentManager.OpponentAnimEventManager = opponent.flags;
  opponentManager.PlayerAnimEventManager = player.flags;
  opponentManager.look = opponent.look;
  opponentManager.exclamationMark = &exclamation;
  opponentManager.blockBtnBackground = parryBtn.node().GetComponent<engine::Image>();
  // The parry button keeps its full colour during a wind-up, ringed by its glow: bright says "press now",
  // where a darker tint read as disabled.
  opponentManager.blockBtnWindUpColor = engine::Color::White();
  BuildOpponentLooks(opponentManager, opponent.animator->node());

  auto& controller = root.AddChild("PlayerController").AddComponent<PlayerController>();
  controller.playerAnim = player.animator;
  controller.playerAnimEventManager = player.flags;
  controller.attackBtn = &attackButton;
  controller.parryBtn = &parryButton;
  BuildFeverAndGoldMode(root, canvas, *arena.node, attackBtn.node(), player.animator->node(),
                        opponent.animator->node());
  UIManager& hud = BuildHud(root, canvas);
  hud.DefenseBtnObj = &parryBtn.node();  // no dodge button: a dodge comes from auto-touch only
  BuildUpgradePanel(root, canvas);
  BuildOpponentPanel(opponentManager, canvas);  // after the HUD, so the open panel covers it
  BuildMyInfoPanel(root, canvas);
  BuildItemPanel(items, canvas);
  GachaManager& gacha = BuildGachaPanel(root, canvas);
  BuildShopPanel(root, canvas, gacha);
  BuildAchievementPanel(root, canvas);
  BuildBoosterPanel(root, canvas);  // before the game manager, which refreshes the last-played date
  BuildPanels(root, canvas);
  AttachMenuButtons(canvas);
  BuildCallIcons(root, canvas);
  BuildChallengePanels(root, canvas);  // over the bottom menu
  BuildRateUsPanel(root, canvas);
  BuildDailyRewardPanel(root, canvas);
  root.AddChild("PremiumModeManager").AddComponent<PremiumModeManager>();
  AttachItemIndicators(items, canvas);
  BuildGachaResultPanel(gacha, canvas);               // over every panel: the shop buys through it too
  BuildFightEffects(root, *arena.node, canvas, hud);  // the gacha bursts over the results
  BuildSignalCues(root, canvas);                      // on the menu buttons and in the panels they open
  // Buttons of the HUD that their features' builders made late go under the full-screen panels, which
  // then cover them as they cover the rest of the HUD, for the eye and the pointer alike.
  size_t under = canvas.Find("upgradePanel")->SiblingIndex();
  for (const char* name : {"dailyRewardBtn", "achieveMenuBtn", "autoTouchRoot"}) {
    if (engine::Node* late = canvas.Find(name); late != nullptr && late->parent() == &canvas)
      late->SetSiblingIndex(under++);
  }

  // Last of the fight: its start-up reloads both fighters.
  auto& gameManager = root.AddChild("GameManager").AddComponent<GameManager>();
  content.sceneDefaults.Apply(gameManager);
  gameManager.TestText = testText.GetComponent<engine::Text>();

  root.AddChild("LanguageManager").AddComponent<LanguageManager>(content.languageTable);

  BuildSoundChannels(root);
  BuildMessageToast(root, canvas);
  // The view the desktop shell draws the arena from; shaking moves it, never the fighters.
  auto& shake = root.AddChild("CameraShake").AddComponent<CameraShake>();
  shake.camera = &root.AddChild("MainCamera");
  shake.unitSize = kArenaUnit;
  // Last, so its pop-up covers everything of the canvas.
  BuildAccountLinking(root, canvas);
  // After every other start-up: the panel manager's closes all panels, which would wake the opponent.
  BuildTutorial(root, canvas, attackButton, parryButton, *opponent.flags);
}

}  // namespace game
