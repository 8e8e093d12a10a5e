#include "game/content/game_content.h"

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
  if (!load(SceneDefaults::Load(error), content.sceneDefaults) ||
      !load(LanguageTableData::Load(error), content.languageTable) ||
      !load(FontRoles::Load(error), content.fontRoles) || !load(BalancingTool::LoadConfig(error), content.balancing) ||
      !load(ItemManager::Catalogue::Load(error), content.items) ||
      !load(AnimationContent::Load(error), content.animations)) {
    return std::nullopt;
  }
  return content;
}

}  // namespace game
