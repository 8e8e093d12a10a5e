#include "game/scenes/game_scene.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/combat/balancing_tool.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/presentation/language_manager.h"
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

  auto& gameManager = root.AddChild("GameManager").AddComponent<GameManager>();
  content.sceneDefaults.Apply(gameManager);
  gameManager.TestText = testText.GetComponent<engine::Text>();

  root.AddChild("LanguageManager").AddComponent<LanguageManager>(content.languageTable);
}

}  // namespace game
