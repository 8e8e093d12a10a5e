/*
 * Refreshes the combine button of one item from its setting. UpdateUI reads the copies once and
 * derives the count text, the interactable flag and the sprite from that number, so the three
 * agree. The button and image are looked up on the component's own node at each refresh, and a
 * missing one is skipped.
 */
#include "game/progression/combine_button.h"

#include <fmt/format.h>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/localization_manager.h"
#include "game/progression/item_button_sprites.h"
#include "game/progression/item_manager.h"
#include "game/progression/item_setting.h"

namespace game {

engine::Button* CombineButton::Button() const {
  return node().GetComponent<engine::Button>();
}

engine::Image* CombineButton::Image() const {
  return node().GetComponent<engine::Image>();
}

void CombineButton::UpdateUI(const ItemSetting& setting, bool hasNextRank) {
  const int copies = setting.Sum();
  if (btnText != nullptr) {
    btnText->text =
        fmt::format("{} \n {}/{}", LocalizationManager::Text(combineID), copies, ItemManager::kCombineCost);
  }
  // Seven copies of the top rank still show 7/5, but the button stays grey because hasNextRank is
  // false.
  const bool usable = copies >= ItemManager::kCombineCost && hasNextRank;
  const ItemButtonSprites sprites = ItemButtonSprites::FromHud();
  if (engine::Button* button = Button()) button->interactable = usable;
  if (engine::Image* image = Image()) image->spriteId = usable ? sprites.available : sprites.unavailable;
}

}  // namespace game
