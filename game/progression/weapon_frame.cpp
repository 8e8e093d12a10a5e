/*
 * Fills a weapon row from its setting and passes the row's clicks on to the item manager. The
 * manager applies its rules first, and its UpdateUI then redraws. Without a setting, drawing and
 * clicks do nothing and the info text is empty.
 */
#include "game/progression/weapon_frame.h"

#include <fmt/format.h>

#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/weapon_setting.h"

namespace game {

void WeaponFrame::UpdateUI() {
  if (setting == nullptr) return;
  ItemManager* items = ItemManager::Instance;
  // The highest weapon id has nothing above it to combine into; without an item manager the row is
  // also drawn as having no next rank.
  const bool hasNext = items != nullptr && setting->ID() < items->WeaponMaxId();
  ShowSetting(*setting, hasNext, GetInfoText());
}

std::string WeaponFrame::GetInfoText() const {
  if (setting == nullptr) return {};
  std::string text =
      fmt::format("{}, {}, {}\nx{}{}", LocalizationManager::Text(attackPowerID),
                  LocalizationManager::Text(goldAcquisitionID), LocalizationManager::Text(expAcquisitionID),
                  BuffText(setting->Buff()), LocalizationManager::Text(counterID));
  if (setting->ID() > 0) {
    // Two percent per id: id 3 shows -6%.
    text += fmt::format("\n{} -{}%", LocalizationManager::Text(staminaConsumptionID), setting->ID() * 2);
  }
  return text;
}

void WeaponFrame::OnEquipClick() {
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr || setting == nullptr) return;
  items->EquipWeapon(setting->ID());
  items->UpdateUI();
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("SelectEfx");
}

void WeaponFrame::OnCombineClick() {
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr || setting == nullptr) return;
  // Any result other than Combined ends with the refusal sound, with no icon check or redraw.
  if (items->CombineWeapon(setting->ID()) != ItemManager::CombineResult::Combined) {
    if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("BtnNo01Efx");
    return;
  }
  items->ItemCallIconCheck();
  items->UpdateUI();
}

void WeaponFrame::Inspect(engine::Inspector& inspector) const {
  if (setting != nullptr) inspector.Field("rank", std::string(ItemRankName(setting->rank)));
}

}  // namespace game
