/*
 * Builds the rating prompt in two parts: a manager node under the root and a dialog card under the
 * canvas. The builder gives the manager pointers to the panel, its two alternative messages and
 * the rate button, then routes both button clicks back into it. The panel is left hidden, so it
 * shows only once something switches it on.
 */
#include "game/scenes/rate_us_panel.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"
#include "game/rewards/rate_us_manager.h"
#include "game/scenes/modal_cover.h"

namespace game {

void BuildRateUsPanel(engine::Node& root, engine::Node& canvas) {
  auto& manager = root.AddChild("RateUsManager").AddComponent<RateUsManager>();
  // AssignScreenLayers finds this node by its name and puts it on the dialog layer, so a rename
  // here needs the same change in that table.
  engine::Node& panel = canvas.AddChild("rateUsPanel");
  panel.localPosition = {0, 60, 0};
  auto& card = panel.AddComponent<engine::Image>("hud/dialog");
  card.width = 600;
  card.height = 380;
  AddModalCover(panel);  // over the options: taps beside the card must not reach them
  manager.rateUsPanel = &panel;

  engine::Node& star = panel.AddChild("icon");
  star.localPosition = {0, 100, 0};
  auto& starImage = star.AddComponent<engine::Image>("option/review");
  starImage.width = starImage.height = 100;

  // Adds a localized text in dark ink at x 0 and returns its node rather than the text, because
  // the manager keeps the messages as nodes, which can be switched on and off whole.
  auto label = [](engine::Node& parent, const char* name, const char* key, float y,
                  float size) -> engine::Node& {
    engine::Node& node = parent.AddChild(name);
    node.localPosition = {0, y, 0};
    auto& text = node.AddComponent<engine::Text>();
    text.fontSize = size;
    text.color = engine::Color::Bytes(70, 45, 30);
    node.AddComponent<LocalizationFontModifier>();
    node.AddComponent<LocalizedTextView>(key);
    return node;
  };
  manager.rateUsText = &label(panel, "rateUsText", "rate_us", 10, 30);
  // In the invitation's place when the game has no store page to open.
  manager.noStorePageText = &label(panel, "noStorePageText", "store_page_not_set", 10, 28);
  manager.noStorePageText->GetComponent<engine::Text>()->maxWidth = 540;
  manager.noStorePageText->SetActive(false);

  engine::Node& rate = panel.AddChild("rateBtn");
  manager.rateButton = &rate;
  // Two buttons 200 wide at x -120 and 120 span -220 to -20 and 20 to 220, leaving 40 between
  // them.
  rate.localPosition = {-120, -110, 0};
  auto& rateImage = rate.AddComponent<engine::Image>("button/yellow");
  rateImage.width = 200;
  rateImage.height = 80;
  label(rate, "text", "rate", 0, 28);
  manager.Listen(
      rate.AddComponent<engine::Button>().OnClick().Subscribe([&manager] { manager.RateUsBtn(); }));

  engine::Node& later = panel.AddChild("rateCloseBtn");
  later.localPosition = {120, -110, 0};
  auto& laterImage = later.AddComponent<engine::Image>("button/grey");
  laterImage.width = 200;
  laterImage.height = 80;
  engine::Node& cross = later.AddChild("icon");
  auto& crossImage = cross.AddComponent<engine::Image>("option/no");
  crossImage.width = crossImage.height = 56;
  manager.Listen(
      later.AddComponent<engine::Button>().OnClick().Subscribe([&manager] { manager.RateUsPanelOnOff(); }));
  panel.SetActive(false);
}

}  // namespace game
