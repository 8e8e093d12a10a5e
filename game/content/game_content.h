#pragma once
// The shipped data the scenes are built from, read once when the game starts. A file that is missing
// or malformed stops the start with a message naming it, except the balancing numbers, which fall back
// to their built-in values with an error line.

#include <optional>
#include <string>

#include "game/combat/balancing_config.h"
#include "game/content/animation_content.h"
#include "game/content/scene_defaults.h"
#include "game/presentation/font_roles.h"
#include "game/presentation/language_manager.h"
#include "game/progression/item_manager.h"

namespace game {

struct GameContent {
  SceneDefaults sceneDefaults;
  LanguageTableData languageTable;
  FontRoles fontRoles;
  BalancingConfig balancing;
  ItemManager::Catalogue items;
  AnimationContent animations;

  static std::optional<GameContent> Load(std::string& error);
};

}  // namespace game
