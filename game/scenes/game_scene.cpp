#include "game/scenes/game_scene.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"
#include "game/combat/balancing_tool.h"
#include "game/combat/opponent_data.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/presentation/language_manager.h"
#include "game/progression/item_manager.h"
#include "game/rewards/daily_mission_manager.h"

namespace game {

void BuildGameScene(engine::Scene& scene, const GameContent& content) {
  engine::Node& root = scene.root();
  // The tuning numbers first: everything built after reads them.
  root.AddChild("BalancingTool").AddComponent<BalancingTool>().config = &content.balancing;
  // Every text the localization fills sits below this marker.
  engine::Node& holder = root.AddChild("GameHolder");
  engine::Node& testText = holder.AddChild("TestText");
  testText.AddComponent<engine::Text>("TEST");
  testText.localPosition = {0, 600, 0};

  root.AddChild("DailyMissionManager").AddComponent<DailyMissionManager>();

  // The roster before the game manager, whose start-up respawns the opponent from it.
  auto& roster = root.AddChild("OpponentData").AddComponent<OpponentData>();
  roster.EvilSkinColor = engine::Color::Bytes(150, 45, 45);
  roster.DemonicSkinColor = engine::Color::Bytes(105, 50, 140);
  roster.CursedSkinColor = engine::Color::Bytes(70, 125, 70);
  roster.InfernalSkinColor = engine::Color::Bytes(235, 95, 25);

  auto& gameManager = root.AddChild("GameManager").AddComponent<GameManager>();
  content.sceneDefaults.Apply(gameManager);
  gameManager.TestText = testText.GetComponent<engine::Text>();

  // After the game manager's dependencies, before every manager that reads item buffs.
  root.AddChild("ItemManager").AddComponent<ItemManager>(content.items, &content.balancing);

  root.AddChild("LanguageManager").AddComponent<LanguageManager>(content.languageTable);
}

}  // namespace game
