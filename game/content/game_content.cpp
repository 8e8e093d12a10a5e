#include "game/content/game_content.h"

#include "game/combat/balancing_tool.h"

namespace game {

std::optional<GameContent> GameContent::Load(std::string& error) {
  auto defaults = SceneDefaults::Load(error);
  if (!defaults) return std::nullopt;
  auto languageTable = LanguageTableData::Load(error);
  if (!languageTable) return std::nullopt;
  auto balancing = BalancingTool::LoadConfig(error);
  if (!balancing) return std::nullopt;
  return GameContent{std::move(*defaults), std::move(*languageTable), std::move(*balancing)};
}

}  // namespace game
