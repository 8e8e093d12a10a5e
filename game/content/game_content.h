#pragma once
// The shipped data the scenes are built from, read once when the game starts. A file that is missing
// or malformed stops the start with a message naming it.

#include <optional>
#include <string>

#include "game/content/animation_content.h"
#include "game/content/scene_defaults.h"
#include "game/presentation/language_manager.h"

namespace game {

struct GameContent {
  SceneDefaults sceneDefaults;
  LanguageTableData languageTable;
  AnimationContent animations;

  static std::optional<GameContent> Load(std::string& error);
};

}  // namespace game
