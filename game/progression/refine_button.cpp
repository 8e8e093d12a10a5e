/*
 * Draws the refine button from a relic's saved level and spare copies, with two outcomes: a relic
 * above the player's level gets the maximum look, and any other is usable or greyed by its copies.
 * Button, image and label are each written only if present, so a partly wired button still updates
 * the rest.
 */
#include "game/progression/refine_button.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/progression/item_button_sprites.h"
#include "game/progression/relic_setting.h"

namespace game {

engine::Button* RefineButton::Button() const {
  return node().GetComponent<engine::Button>();
}

engine::Image* RefineButton::Image() const {
  // A wired btnImage wins over the image on the button's own node.
  return btnImage != nullptr ? btnImage : node().GetComponent<engine::Image>();
}

void RefineButton::UpdateUI(const RelicSetting& setting) {
  const ItemButtonSprites sprites = ItemButtonSprites::FromHud();
  engine::Button* button = Button();
  engine::Image* image = Image();
  // Strictly greater: with the player at level 5, a relic at 5 can still be usable, while one at 6
  // is shut.
  if (setting.Level() > DataCtrl::PlayerLvl) {
    if (button != nullptr) button->interactable = false;
    if (image != nullptr) image->spriteId = sprites.max;
    if (btnText != nullptr) btnText->text = LocalizationManager::Text(maxLevelID);
    return;
  }
  const bool usable = setting.Sum() >= 2;
  if (button != nullptr) button->interactable = usable;
  if (image != nullptr) image->spriteId = usable ? sprites.available : sprites.unavailable;
  // Once the player has caught up again the button must stop claiming the relic is at its maximum.
  if (btnText != nullptr) btnText->text = LocalizationManager::Text(refineID);
}

}  // namespace game
