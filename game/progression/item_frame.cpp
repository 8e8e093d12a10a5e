/*
 * Fills one row of an item list from its setting and passes the row's two button clicks to the
 * virtual handlers. ShowSetting first writes what shows whether or not the item is owned, then
 * branches on the copy count: without copies it ends in GreyOutFrame, otherwise it sets the effect
 * text and the owned colours. Each widget pointer may be null, and the remaining parts of the row
 * are still refreshed.
 */
#include "game/progression/item_frame.h"

#include <fmt/format.h>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/big_number.h"
#include "game/progression/combine_button.h"
#include "game/progression/equip_button.h"
#include "game/progression/item_manager.h"
#include "game/progression/item_setting.h"

namespace game {
namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Without a running engine the invariant culture stands in, so the text can still be formatted.
const engine::Culture& PlayerCulture() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->culture() : engine::Culture::Invariant();
}

}  // namespace

void ItemFrame::Init() {
  // The lambda calls a virtual method, so a derived frame's override answers the click.
  if (equipBtn != nullptr && equipBtn->Button() != nullptr) {
    Listen(equipBtn->Button()->OnClick().Subscribe([this] { OnEquipClick(); }));
  }
  if (combineBtn != nullptr && combineBtn->Button() != nullptr) {
    Listen(combineBtn->Button()->OnClick().Subscribe([this] { OnCombineClick(); }));
  }
}

void ItemFrame::GreyOutFrame() {
  if (icon != nullptr) icon->color = engine::Color::Black();
  if (backgroundImage != nullptr) backgroundImage->color = kGrey;
  if (rank != nullptr) rank->color = kGrey;
  if (infos != nullptr) infos->text.assign(1, '?');  // not = "?": GCC 12 warns falsely (-Wrestrict) on that
}

std::string ItemFrame::BuffText(float buff) {
  if (buff < 10000) {
    return engine::FormatNumber(buff, engine::NumberPattern::GroupedOneDecimal, PlayerCulture()).ToString();
  }
  return ChangeNumber(static_cast<double>(buff), PlayerCulture());
}

void ItemFrame::ShowSetting(const ItemSetting& setting, bool hasNextRank, const std::string& info) {
  const int copies = setting.Sum();
  if (icon != nullptr) icon->spriteId = setting.icon;
  if (rank != nullptr) rank->text = std::string(ItemRankName(setting.rank));
  if (quantity != nullptr) quantity->text = fmt::format("x{}", copies);
  if (combineBtn != nullptr) combineBtn->UpdateUI(setting, hasNextRank);
  if (equipBtn != nullptr) equipBtn->UpdateUI(setting);
  if (copies <= 0) {
    GreyOutFrame();
    return;
  }
  if (infos != nullptr) infos->text = info;
  // The owned look must set each colour again, because an earlier refresh may have greyed out
  // these same widgets.
  if (icon != nullptr) icon->color = engine::Color::White();
  if (backgroundImage != nullptr) {
    backgroundImage->color = ItemManager::Instance != nullptr
                                 ? ItemManager::Instance->GetColorByRank(setting.ID())
                                 : engine::Color::White();
  }
  if (rank != nullptr) rank->color = engine::Color::White();
}

}  // namespace game
