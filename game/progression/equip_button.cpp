/*
 * Puts the equip button of one item into one of three states: no copy, owned, or worn. The copy
 * count is tested first, so an item without copies reads as "equip" and is unusable even if it is
 * the one currently worn. Whether it is worn is asked of the item manager at each refresh.
 */
#include "game/progression/equip_button.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/localization_manager.h"
#include "game/progression/item_button_sprites.h"
#include "game/progression/item_manager.h"

namespace game {

engine::Button* EquipButton::Button() const {
  return node().GetComponent<engine::Button>();
}

engine::Image* EquipButton::Image() const {
  return node().GetComponent<engine::Image>();
}

void EquipButton::UpdateUI(const ItemSetting& setting) {
  const ItemButtonSprites sprites = ItemButtonSprites::FromHud();
  engine::Button* button = Button();
  engine::Image* image = Image();
  if (setting.Sum() <= 0) {
    if (button != nullptr) button->interactable = false;
    if (image != nullptr) image->spriteId = sprites.unavailable;
    if (btnText != nullptr) btnText->text = LocalizationManager::Text(equipID);
    return;
  }
  if (button != nullptr) button->interactable = true;
  bool worn = false;
  if (ItemManager* items = ItemManager::Instance) {
    // The setting's type decides which equipped item to compare with, since a weapon and a costume
    // can share an id. Comparing ids alone would mark costume 2 as worn because weapon 2 is.
    if (dynamic_cast<const WeaponSetting*>(&setting) != nullptr)
      worn = items->CurrentWeapon().ID() == setting.ID();
    if (dynamic_cast<const CostumeSetting*>(&setting) != nullptr) {
      worn = items->CurrentCostume().ID() == setting.ID();
    }
  }
  if (btnText != nullptr) btnText->text = LocalizationManager::Text(worn ? equippedID : equipID);
  if (image != nullptr) image->spriteId = worn ? sprites.selected : sprites.available;
}

}  // namespace game
