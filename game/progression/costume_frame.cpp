/*
 * Connects one costume row to its setting and to the item manager. UpdateUI hands the setting and
 * the info text to the shared frame code, while the two click handlers pass the setting's id to
 * the manager and let it refresh the lists. Without a setting the row does nothing.
 */
#include "game/progression/costume_frame.h"

#include <fmt/format.h>

#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/progression/costume_setting.h"
#include "game/progression/item_manager.h"

namespace game {

void CostumeFrame::UpdateUI() {
  if (setting == nullptr) return;
  ItemManager* items = ItemManager::Instance;
  // Without an item manager the top rank is unknown, so the row counts as having no next rank.
  const bool hasNext = items != nullptr && setting->ID() < items->CostumeMaxId();
  ShowSetting(*setting, hasNext, GetInfoText());
}

std::string CostumeFrame::GetInfoText() const {
  if (setting == nullptr) return {};
  std::string text =
      fmt::format("{}, {}\nx{}{}", LocalizationManager::Text(healthID), LocalizationManager::Text(staminaID),
                  BuffText(setting->Buff()), LocalizationManager::Text(counterID));
  // The reduction is 3% per rank id: id 4 reads -12%. Id 0 would read -0%, so it gets no line.
  if (setting->ID() > 0) {
    text += fmt::format("\n{} -{}%", LocalizationManager::Text(damageOnBlockID), setting->ID() * 3);
  }
  return text;
}

void CostumeFrame::OnEquipClick() {
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr || setting == nullptr) return;
  items->EquipCostume(setting->ID());
  // The refresh goes through the manager because equipping this costume also takes the worn mark
  // from another row.
  items->UpdateUI();
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("SelectEfx");
}

void CostumeFrame::OnCombineClick() {
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr || setting == nullptr) return;
  // Any result other than Combined ends here with the refusal sound, so the icon check and the
  // refresh run only after copies have changed.
  if (items->CombineCostume(setting->ID()) != ItemManager::CombineResult::Combined) {
    if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("BtnNo01Efx");
    return;
  }
  items->ItemCallIconCheck();
  items->UpdateUI();
}

void CostumeFrame::Inspect(engine::Inspector& inspector) const {
  if (setting != nullptr) inspector.Field("rank", std::string(ItemRankName(setting->rank)));
}

}  // namespace game
