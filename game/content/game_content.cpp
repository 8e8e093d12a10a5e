#include "game/content/game_content.h"

namespace game {

std::optional<GameContent> GameContent::Load(std::string& error) {
  auto defaults = SceneDefaults::Load(error);
  if (!defaults) return std::nullopt;
  auto languageTable = LanguageTableData::Load(error);
  if (!languageTable) return std::nullopt;
  auto animations = AnimationContent::Load(error);
  if (!animations) return std::nullopt;
  return GameContent{std::move(*defaults), std::move(*languageTable), std::move(*animations)};
}

}  // namespace game
