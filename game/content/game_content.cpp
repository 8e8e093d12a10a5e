#include "game/content/game_content.h"

#include "engine/log/log.h"
#include "game/combat/balancing_tool.h"

namespace game {

std::optional<GameContent> GameContent::Load(std::string& error) {
  GameContent content;
  // Each loader leaves `error` naming its file; the first failure stops the start.
  auto load = [](auto loaded, auto& into) {
    if (!loaded) return false;
    into = std::move(*loaded);
    return true;
  };
  // The balancing numbers have built-in values (the configuration's own defaults): a bad file is one
  // error line and the game plays on them. The other files have no such values and stop the start.
  if (auto balancing = BalancingTool::LoadConfig(error)) {
    content.balancing = std::move(*balancing);
  } else {
    engine::Log::Error("[CONTENT] {}; the built-in balancing values are used", error);
    error.clear();
  }
  if (!load(SceneDefaults::Load(error), content.sceneDefaults) ||
      !load(LanguageTableData::Load(error), content.languageTable) ||
      !load(FontRoles::Load(error), content.fontRoles) ||
      !load(ItemManager::Catalogue::Load(error), content.items) ||
      !load(AnimationContent::Load(error), content.animations)) {
    return std::nullopt;
  }
  return content;
}

}  // namespace game
