/*
 * Builds the shop: a card with a title, three tabbed views and, in the random-box view, a row of
 * draw buttons for each gacha type. The builder stores the nodes in the ShopManager, and tab
 * clicks call its switch methods. The draw buttons are registered with both the shop and the gacha
 * manager passed in, so one set serves both. The panel is left active here; BuildPanels hides it.
 */
#include "game/scenes/shop_panel.h"

#include <string>

#include "game/ads/shop_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/progression/gacha_button.h"
#include "game/progression/gacha_manager.h"
#include "game/scenes/gacha_button_builder.h"
#include "game/scenes/scene_parts.h"

namespace game {

using namespace scene_parts;

void BuildShopPanel(engine::Node& root, engine::Node& canvas, GachaManager& gacha) {
  auto& shop = root.AddChild("ShopManager").AddComponent<ShopManager>();
  // Has to exist before BuildPanels runs: that function looks up shopPanel by name, keeps the card
  // it finds and hides the panel, but adds a panel of its own when there is none.
  engine::Node& panel = canvas.AddChild("shopPanel");
  auto& card = panel.AddComponent<engine::Image>("hud/panel");
  card.width = 704;
  card.height = 1040;
  shop.shopPanel = &panel;
  shop.titleText = &Label(panel, "titleText", 0, 465, 38, kCardInk);
  shop.titleText->maxWidth = 540;  // clear of the close button
  // The shop opens from the gem counter, not from the bottom bar: it needs a way out of its own.
  engine::Button& close = ButtonOn(panel, "shopCloseBtn", 318, 492, "button/close", 56, 56);
  // The manager is looked up at click time, so the shop can be built before the PanelOnOffManager
  // exists.
  shop.Listen(close.OnClick().Subscribe([] {
    if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
  }));

  // The three views and their tabs; only the random boxes are offered.
  const char* views[] = {"specialOffersTab", "storeTab", "randomBoxTab"};
  engine::Node* roots[3] = {};
  engine::Node* tabs[3] = {};
  for (int v = 0; v < 3; ++v) {
    roots[v] = &panel.AddChild(views[v]);
    // Centres fall at -225, 0 and 225; with tabs 214 wide that leaves 11 between neighbours.
    tabs[v] = &ButtonOn(panel, std::string(views[v]) + "Btn", -225.0f + 225.0f * static_cast<float>(v), 400,
                        "shop/tab_unselected", 214, 64)
                   .node();
  }
  shop.specialOffersTab = roots[0];
  shop.storeTab = roots[1];
  shop.randomBoxTab = roots[2];
  shop.specialOffersTabBtn = tabs[0];
  shop.storeTabBtn = tabs[1];
  shop.randomBoxTabBtn = tabs[2];
  shop.Listen(tabs[0]->GetComponent<engine::Button>()->OnClick().Subscribe(
      [&shop] { shop.SwitchToSpecialOffers(); }));
  shop.Listen(
      tabs[1]->GetComponent<engine::Button>()->OnClick().Subscribe([&shop] { shop.SwitchToStore(); }));
  shop.Listen(
      tabs[2]->GetComponent<engine::Button>()->OnClick().Subscribe([&shop] { shop.SwitchToRandomBox(); }));

  // Both arrays are indexed by the GachaType value, so they need an entry for each of the
  // kGachaTypeCount types, in the enum's order.
  const char* boxes[] = {"Weapon", "Costume", "Relic"};
  const char* nameKeys[] = {"weapon_box", "armor_box", "relic_box"};
  for (int box = 0; box < kGachaTypeCount; ++box) {
    const auto type = static_cast<GachaType>(box);
    engine::Node& row = roots[2]->AddChild(std::string("shop") + boxes[box] + "Row");
    // Rows step down by 290 and are 270 high, so the centres 255, -35 and -325 leave gaps of 20.
    row.localPosition = {0, 255.0f - 290.0f * static_cast<float>(box), 0};
    auto& rowCard = row.AddComponent<engine::Image>("gacha/row");
    rowCard.width = 680;
    rowCard.height = 270;
    engine::Text& name = KeyLabel(row, "name", -235, 100, 24, nameKeys[box], kCardInk);
    name.maxWidth = 190;
    name.maxLines = 2;
    Picture(row, "boxImage", -235, -20, "gacha/box/" + std::to_string(box), 150, 150);
    const std::string prefix = std::string("shop") + boxes[box] + "GachaBtn";
    // The single video draw sits where the single gem draw goes; the refresh shows the gem one.
    GachaButton* buttons[] = {&BuildGachaButton(row, prefix + "Rv", 5, 55, 190, 100, type, 1, true),
                              &BuildGachaButton(row, prefix + "1", 5, 55, 190, 100, type, 1, false),
                              &BuildGachaButton(row, prefix + "11", 210, 55, 190, 100, type, 11, false),
                              &BuildGachaButton(row, prefix + "55", 108, -65, 190, 100, type, 55, false)};
    for (GachaButton* button : buttons) {
      shop.gachaButtons.push_back(button);
      gacha.gachaButtons.push_back(button);  // the gacha manager buys for them
    }
  }
}

}  // namespace game
