/*
 * Draws one relic's frame from its RelicSetting and passes clicks on the refine button to the item
 * manager. Init subscribes the click, UpdateUI copies the setting's current values into whichever
 * widgets are present, and OnRefineClick lets ItemManager decide the outcome, then only reports it
 * and asks for a redraw. Without a setting, both drawing and refining do nothing.
 */
#include "game/progression/relic_frame.h"

#include <fmt/format.h>

#include <array>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/player_data.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/refine_button.h"
#include "game/progression/relic_setting.h"
#include "game/progression/upgrade_manager.h"

namespace game {

void RelicFrame::Init() {
  if (refineBtn != nullptr && refineBtn->Button() != nullptr) {
    Listen(refineBtn->Button()->OnClick().Subscribe([this] { OnRefineClick(); }));
  }
}

void RelicFrame::UpdateUI() {
  if (setting == nullptr) return;
  const int copies = setting->Sum();
  const int relicLevel = setting->Level();
  if (icon != nullptr) {
    icon->spriteId = setting->icon;
    // The level counts as well as the copies, so a relic at level 3 with 0 spare copies stays lit.
    icon->color = copies > 0 || relicLevel > 0 ? engine::Color::White() : engine::Color::Black();
  }
  if (level != nullptr) level->text = fmt::format("Lv.{}", relicLevel);
  if (quantity != nullptr) quantity->text = fmt::format("x{}", copies);
  if (infos != nullptr) {
    // Empty names stand in while no upgrade manager exists, so InfoText always has a table to
    // read.
    static const std::array<std::string, UpgradeManager::kRows> kNoNames{};
    const auto& names =
        UpgradeManager::instance != nullptr ? UpgradeManager::instance->upgradeName : kNoNames;
    infos->text = setting->InfoText(names);
  }
  if (refineBtn != nullptr) refineBtn->UpdateUI(*setting);
}

// A refused attempt returns early because nothing on screen has changed; success and failure both
// fall through to the refresh at the end.
void RelicFrame::OnRefineClick() {
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr || setting == nullptr) return;
  switch (items->RefineRelic(setting->ID)) {
    case ItemManager::RefineResult::MaxLevel:
      MessageManager::Show(28);  // "this_is_max_level"
      return;
    case ItemManager::RefineResult::TooFewCopies:
      if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("BtnNo01Efx");
      return;
    case ItemManager::RefineResult::Refined:
      // Only a success raises the level, so only here does the player data need updating, before
      // the frames are redrawn.
      if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
      MessageManager::Show(25);  // "successful_refining"
      break;
    case ItemManager::RefineResult::Failed:
      MessageManager::Show(26);  // "failed_refining"
      break;
  }
  items->UpdateUI();
}

void RelicFrame::Inspect(engine::Inspector& inspector) const {
  if (setting != nullptr) inspector.Field("relic", setting->ID);
}

}  // namespace game
