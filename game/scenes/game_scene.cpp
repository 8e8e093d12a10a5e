#include "game/scenes/game_scene.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/presentation/language_manager.h"
#include "game/progression/item_manager.h"
#include "game/rewards/daily_mission_manager.h"

namespace game {

void BuildGameScene(engine::Scene& scene, const GameContent& content) {
  engine::Node& root = scene.root();
  // Every text the localization fills sits below this marker.
  engine::Node& holder = root.AddChild("GameHolder");
  engine::Node& testText = holder.AddChild("TestText");
  testText.AddComponent<engine::Text>("TEST");
  testText.localPosition = {0, 600, 0};

  root.AddChild("DailyMissionManager").AddComponent<DailyMissionManager>();

  auto& gameManager = root.AddChild("GameManager").AddComponent<GameManager>();
  content.sceneDefaults.Apply(gameManager);
  gameManager.TestText = testText.GetComponent<engine::Text>();

  // After the game manager's dependencies, before every manager that reads item buffs.
  root.AddChild("ItemManager").AddComponent<ItemManager>(content.items);

  root.AddChild("LanguageManager").AddComponent<LanguageManager>(content.languageTable);
}

}  // namespace game
