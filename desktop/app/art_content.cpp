/*
 * Gathers the game data that the window's drawing needs, falling back piece by piece: rank colours
 * and titles come from separate sources, so a failure in one leaves the other intact.
 */
#include "desktop/app/art_content.h"

#include <string>
#include <string_view>

#include "engine/content/content_directory.h"
#include "engine/log/log.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/progression/item_manager.h"

namespace desktop {

ArtContent LoadArtContent() {
  ArtContent content;
  std::string error;
  if (auto catalogue = game::ItemManager::Catalogue::Load(error)) {
    content.rankColors.assign(catalogue->rankColors.begin(), catalogue->rankColors.end());
  } else {
    engine::Log::Warning("art: the item catalogue cannot be read ({}); ranks take built-in colours", error);
  }
  const engine::ContentFile file = engine::ReadContentFile(game::LocalizationManager::kResource);
  if (!file.text) return content;
  game::LocalizationTable table;
  game::LocalizationManager::Parse(*file.text, table);
  if (auto it = table.find(std::string_view("the_arenhold")); it != table.end()) {
    // Titles and texts share one index, so their language order must match and the row needs at
    // least as many texts as there are titles; an empty text keeps the built-in title.
    for (size_t i = 0; i < content.titles.size(); ++i) {
      if (!it->second.texts[i].empty()) content.titles[i] = it->second.texts[i];
    }
  }
  return content;
}

std::string_view DefaultLabelFont() {
  if (const auto* localization = game::LocalizationManager::Instance) {
    return localization->PlainFont(game::DataCtrl::GameFont());
  }
  return {};
}

}  // namespace desktop
