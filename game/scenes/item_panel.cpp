/*
 * Builds the item screen and fills the ItemManager's pointers to its tabs, lists and frames.
 * Weapons and costumes share one template, which makes pages of rows, while the relics have a
 * builder of their own with two columns and no pages. Clicks on the tabs go back to the manager,
 * clicks on the page buttons to the list's own pager, and the equip, combine and refine buttons
 * carry components of their own. The indicators are attached in a separate call, since they hang
 * on a button of the bottom menu.
 */
#include "game/scenes/item_panel.h"

#include <string>

#include "game/progression/combine_button.h"
#include "game/progression/costume_frame.h"
#include "game/progression/equip_button.h"
#include "game/progression/item_manager.h"
#include "game/progression/item_page_tabs.h"
#include "game/progression/refine_button.h"
#include "game/progression/relic_frame.h"
#include "game/progression/weapon_frame.h"
#include "game/scenes/scene_parts.h"

namespace game {

using namespace scene_parts;

namespace {

// Rows are 126 high, so the pitch leaves 8 between them. The sixth row is centred at 290 - 5 * 134
// = -380 and ends at -443, still inside the card, whose lower edge is at -520.
constexpr float kRowTop = 290, kRowPitch = 134;

// A weapon or costume row: the icon on its rank colour with the rank and the count over it, the
// effect text, and the equip and combine buttons.
void BuildItemRow(ItemFrame& frame, engine::Node& row) {
  auto& card = row.AddComponent<engine::Image>("item/row");
  card.width = 680;
  card.height = 126;
  frame.backgroundImage = &Picture(row, "backgroundImage", -272, 0, "item/slot", 112, 112);
  frame.icon = &Picture(row, "icon", -272, 4, "", 96, 96);
  frame.rank = &Label(row, "rank", -318, 36, 26, engine::Color::White(), engine::TextAlignment::Left);
  frame.quantity =
      &Label(row, "quantity", -222, -38, 22, engine::Color::White(), engine::TextAlignment::Right);
  frame.infos = &Label(row, "infos", -202, 0, 20, kCardInk, engine::TextAlignment::Left);
  // From -202 the text may reach 160; the buttons begin at 250 - 78 = 172.
  frame.infos->maxWidth = 362;  // up to the buttons
  frame.infos->maxLines = 3;
  engine::Button& equip = ButtonOn(row, "equipBtn", 250, 30, "button/blue", 156, 54);
  frame.equipBtn = &equip.node().AddComponent<EquipButton>();
  frame.equipBtn->btnText = &Label(equip.node(), "btnText", 0, 0, 20);
  frame.equipBtn->btnText->maxWidth = 144;
  // The two buttons nearly fill the row's height: equip covers 3 to 57 and combine -61 to -3,
  // within the row's 63 either way.
  engine::Button& combine = ButtonOn(row, "combineBtn", 250, -32, "button/grey", 156, 58);
  frame.combineBtn = &combine.node().AddComponent<CombineButton>();
  frame.combineBtn->btnText = &Label(combine.node(), "btnText", 0, 0, 20);
  frame.combineBtn->btnText->maxWidth = 144;
  frame.combineBtn->btnText->maxLines = 2;  // the name, then the copies
}

// A list of ranks in pages of six, with the page buttons above it.
template <typename Frame, typename Setting>
ItemPageTabs& BuildRankList(engine::Node& list, const char* frameName, const char* pageName, int count,
                            Setting& (ItemManager::*settingOf)(int), ItemManager& items,
                            std::vector<Frame*>& frames) {
  auto& pager = list.AddComponent<ItemPageTabs>();
  // Rounds up, so that a part-filled page counts: with six per page, 12 ranks give 2 pages and 13
  // give 3.
  const int pages = (count + ItemPageTabs::kPerPage - 1) / ItemPageTabs::kPerPage;
  for (int p = 0; p < pages; ++p) {
    const int first = p * ItemPageTabs::kPerPage;
    // The last page may be short. With 13 ranks, page 2 starts at 12 and min(18, 13) - 1 is 12 as
    // well, so its button names the same rank at both ends.
    const int last = std::min(first + ItemPageTabs::kPerPage, count) - 1;
    // Buttons 124 wide at a pitch of 132: the fifth is centred at 264 and ends at 326, inside the
    // card's edge at 352. A sixth would stand outside it.
    engine::Button& pageBtn =
        ButtonOn(list, std::string(pageName) + "PageBtn" + std::to_string(p),
                 -264.0f + 132.0f * static_cast<float>(p), 385, "item/page_unselected", 124, 50);
    Label(pageBtn.node(), "text", 0, 0, 22, kCardInk).text =
        std::string(ItemRankName(first)) + "-" + std::string(ItemRankName(last));
    // Buttons, dots and pages are each appended once per round, so index p means the same page in
    // the three lists. Keep these steps together.
    pager.buttons.push_back(pageBtn.node().GetComponent<engine::Image>());
    engine::Image& dot = Picture(pageBtn.node(), "callIcon", 54, 18, "hud/call_icon", 22, 22);
    dot.node().SetActive(false);
    pager.dots.push_back(&dot.node());
    // The page number is captured by value, because the loop's variable is gone by the time of a
    // click.
    pager.Listen(pageBtn.OnClick().Subscribe([&pager, p] { pager.ShowPage(p); }));
    pager.pages.push_back(&list.AddChild(std::string(pageName) + "Page" + std::to_string(p)));
  }
  for (int rank = 0; rank < count; ++rank) {
    engine::Node& page = *pager.pages[static_cast<size_t>(rank / ItemPageTabs::kPerPage)];
    engine::Node& row = page.AddChild(std::string(frameName) + std::to_string(rank));
    // Quotient and remainder place the rank: rank 8 goes to page 1, row 2, at 290 - 2 * 134 = 22.
    row.localPosition = {0, kRowTop - kRowPitch * static_cast<float>(rank % ItemPageTabs::kPerPage), 0};
    auto& frame = row.AddComponent<Frame>();
    // The getter returns a reference and the frame keeps its address, so the frame reads the
    // setting itself and sees later changes to it.
    frame.setting = &(items.*settingOf)(rank);
    BuildItemRow(frame, row);
    frames.push_back(&frame);
  }
  // Called once the pages exist and are filled, so that the list opens on the first one.
  pager.ShowPage(0);
  return pager;
}

// Even ids go to the left column and odd ones to the right, with id / 2 as the row: id 7 lands at
// x 172, y 290 - 3 * 150 = -160. Cards 140 high leave 10 between rows.
void BuildRelicList(ItemManager& items, engine::Node& list) {
  items.relicPanelInfoText = &Label(list, "relicPanelInfoText", 0, 385, 20, kCardInk);
  items.relicPanelInfoText->maxWidth = 660;
  // The bound is exclusive here, whereas the weapon and costume lists add one to their highest id.
  for (int id = 0; id < items.RelicMaxId(); ++id) {
    const float x = id % 2 == 0 ? -172 : 172;
    const float y = 290 - 150 * static_cast<float>(id / 2);
    if (id == RelicSetting::kSuperCriticalRelicId) {
      // Under the super-critical relic's frame, which stays hidden until it can be had.
      engine::Image& lock = Picture(list, "relicLock", x, y, "item/relic_lock", 336, 140);
      engine::Text& lockText = KeyLabel(lock.node(), "lockText", 0, -36, 20, "100_critical_probability");
      lockText.maxWidth = 316;
      lockText.maxLines = 2;
    }
    engine::Node& node = list.AddChild("relicFrames" + std::to_string(id));
    node.localPosition = {x, y, 0};
    auto& card = node.AddComponent<engine::Image>("item/row");
    card.width = 336;
    card.height = 140;
    auto& frame = node.AddComponent<RelicFrame>();
    frame.setting = &items.GetRelicSettingByID(id);
    // No pointer is kept, since the slot has one fixed tint; a weapon or costume row hands its
    // background to the frame instead.
    Picture(node, "slot", -112, 12, "item/slot", 96, 96).color = engine::Color::Bytes(120, 100, 150);
    frame.icon = &Picture(node, "icon", -112, 12, "", 84, 84);
    frame.quantity =
        &Label(node, "quantity", -70, 46, 20, engine::Color::White(), engine::TextAlignment::Right);
    frame.level = &Label(node, "level", -112, -50, 22, kCardInk);
    frame.infos = &Label(node, "infos", -52, 28, 20, kCardInk, engine::TextAlignment::Left);
    // From -52 the text may run to 168, exactly the card's right edge.
    frame.infos->maxWidth = 220;
    frame.infos->maxLines = 3;  // the effect (two lines in long languages), then its value
    engine::Button& refine = ButtonOn(node, "refineBtn", 52, -40, "button/grey", 190, 50);
    frame.refineBtn = &refine.node().AddComponent<RefineButton>();
    frame.refineBtn->btnText = &Label(refine.node(), "btnText", 0, 0, 20);
    frame.refineBtn->btnText->maxWidth = 176;
    frame.refineBtn->btnImage = refine.node().GetComponent<engine::Image>();
    // Appended in id order, so a frame's index is its relic's id.
    items.relicFrames.push_back(&frame);
  }
}

}  // namespace

// Fills the three lists while they are active and then hides two of them, which leaves the weapons
// showing. The panel itself is not hidden here.
void BuildItemPanel(ItemManager& items, engine::Node& canvas) {
  engine::Node& panel = canvas.AddChild("itemPanel");
  auto& card = panel.AddComponent<engine::Image>("hud/panel");
  card.width = 704;
  card.height = 1040;
  items.itemPanel = &panel;

  for (int tab = 0; tab < 3; ++tab) {
    engine::Button& button =
        ButtonOn(panel, "itemTabBtn" + std::to_string(tab), -225.0f + 225.0f * static_cast<float>(tab), 462,
                 "item/tab_unpressed", 214, 72);
    items.tabBtnImage[static_cast<size_t>(tab)] = button.node().GetComponent<engine::Image>();
    items.tabBtnText[static_cast<size_t>(tab)] = &Label(button.node(), "text", 0, 0, 28);
    items.tabBtnText[static_cast<size_t>(tab)]->maxWidth = 196;
    items.Listen(button.OnClick().Subscribe([&items, tab] { items.TabChange(tab); }));
  }

  engine::Node& weapons = panel.AddChild("weaponPanel");
  items.weaponPanel = &weapons;
  items.weaponPages =
      &BuildRankList<WeaponFrame>(weapons, "weaponFrames", "weapon", items.WeaponMaxId() + 1,
                                  &ItemManager::GetWeaponSettingByID, items, items.weaponFrames);
  engine::Node& costumes = panel.AddChild("costumePanel");
  items.costumePanel = &costumes;
  items.costumePages =
      &BuildRankList<CostumeFrame>(costumes, "costumeFrames", "costume", items.CostumeMaxId() + 1,
                                   &ItemManager::GetCostumeSettingByID, items, items.costumeFrames);
  engine::Node& relics = panel.AddChild("relicPanel");
  items.relicPanel = &relics;
  BuildRelicList(items, relics);
  costumes.SetActive(false);
  relics.SetActive(false);
}

void AttachItemIndicators(ItemManager& items, engine::Node& canvas) {
  engine::Node* button = canvas.Find("BottomBtn2");
  // Without the menu button no dot is made and the manager's indicator pointers are left as they
  // were.
  if (button == nullptr) return;
  // A red dot in the button's corner: something can be combined (weapons at the right, costumes left).
  const float corners[3][2] = {{36, 30}, {-36, 30}, {0, 34}};
  // The table of corners has three entries, so callIconItem may not grow beyond three without new
  // positions.
  for (size_t i = 0; i < items.callIconItem.size(); ++i) {
    engine::Image& dot = Picture(*button, "callIconItem" + std::to_string(i), corners[i][0], corners[i][1],
                                 "hud/call_icon", 26, 26);
    dot.node().SetActive(false);
    items.callIconItem[i] = &dot.node();
  }
  // The dots start hidden, so the check runs once now that the manager can reach them; it must
  // stay after the loop.
  items.ItemCallIconCheck();
}

}  // namespace game
