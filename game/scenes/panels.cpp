#include "game/scenes/panels.h"

#include <iterator>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/scenes/question_dialog.h"

namespace game {

void BuildPanels(engine::Node& root, engine::Node& canvas) {
  auto& panels = root.AddChild("PanelOnOffManager").AddComponent<PanelOnOffManager>();
  static constexpr const char* kPanelNames[] = {"myInfoPanel",   "upgradePanel",     "itemPanel",
                                                "opponentPanel", "gachaPanel",       "shopPanel",
                                                nullptr,         "achievementPanel", "boosterPanel"};
  for (const char* name : kPanelNames) {
    engine::Node* panel = name == nullptr ? nullptr : canvas.Find(name);
    if (name != nullptr && panel == nullptr) panel = &canvas.AddChild(name);
    if (panel != nullptr) {
      // Every panel lies on its own card between the top bar and the bottom menu; the card takes the
      // pointer, so nothing under an open panel (the fight buttons) can be pressed through it.
      if (panel->GetComponent<engine::Image>() == nullptr) {
        auto& card = panel->AddComponent<engine::Image>("hud/panel");
        card.width = 704;
        card.height = 1040;
      }
      panel->GetComponent<engine::Image>()->raycastTarget = true;
      panel->SetActive(false);
    }
    panels.Panel.push_back(panel);
  }
  for (const char* name : {"ItemPanel0", "ItemPanel1"}) {
    engine::Node& panel = canvas.AddChild(name);
    // Its screen draws the card; the panel's place takes the pointer already.
    auto& place = panel.AddComponent<engine::Image>();
    place.width = 704;
    place.height = 1040;
    place.raycastTarget = true;
    panel.SetActive(false);
    panels.ItemPanel.push_back(&panel);
  }
  engine::Node& menu = canvas.AddChild("BottomMenu");
  menu.localPosition = {0, -600, 0};
  // The achievements open from their own button, the shop from the gem counter's.
  auto hasButton = [](int i) { return kPanelNames[i] != nullptr && i != 7 && i != 5; };
  int count = 0;
  for (int i = 0; i < static_cast<int>(std::size(kPanelNames)); ++i) count += hasButton(i) ? 1 : 0;
  int shown = 0;  // the buttons sit side by side, centred, whatever panels have none
  for (int i = 0; i < static_cast<int>(std::size(kPanelNames)); ++i) {
    if (!hasButton(i)) {
      panels.BottomBtn.push_back(nullptr);
      continue;
    }
    engine::Node& node = menu.AddChild("BottomBtn" + std::to_string(i));
    node.localPosition = {100.0f * (static_cast<float>(shown++) - static_cast<float>(count - 1) / 2), 0, 0};
    auto& image = node.AddComponent<engine::Image>(panels.bottomBtnSprite);
    image.width = 96;
    image.height = 80;
    panels.BottomBtn.push_back(&image);
    engine::Node& glyph = node.AddChild("icon");
    auto& glyphImage = glyph.AddComponent<engine::Image>(std::string("menu/") + kPanelNames[i]);
    glyphImage.width = glyphImage.height = 60;
    panels.Listen(
        node.AddComponent<engine::Button>().OnClick().Subscribe([&panels, i] { panels.PanelOnOff(i); }));
  }
  // The options panel lives with its manager from the title on; this button opens and closes it.
  engine::Node& options = canvas.AddChild("OptionBtn");
  options.localPosition = {300, 580, 0};  // clear of the canvas's corner
  options.AddComponent<engine::Image>("button/options");
  panels.Listen(options.AddComponent<engine::Button>().OnClick().Subscribe([] {
    if (OptionManager::Instance != nullptr) OptionManager::Instance->OptionPanelOnOff();
  }));

  // The gem counter's plus opens the shop on its random boxes.
  engine::Node& gemShop = canvas.AddChild("GemShopBtn");
  gemShop.localPosition = {222, 600, 0};
  auto& gemShopImage = gemShop.AddComponent<engine::Image>("button/plus");
  gemShopImage.width = gemShopImage.height = 48;
  panels.Listen(gemShop.AddComponent<engine::Button>().OnClick().Subscribe(
      [&panels] { panels.OpenShopAtRandomBoxes(); }));

  engine::Node& close = canvas.AddChild("Xbtn");
  close.localPosition = {310, 560, 0};
  close.AddComponent<engine::Image>("button/close");
  panels.Listen(
      close.AddComponent<engine::Button>().OnClick().Subscribe([&panels] { panels.AllPanelOff(); }));
  panels.Xbtn = &close;

  // Leave the game? The same question, in the same look, as the options panel asks.
  const QuestionDialog quit =
      BuildQuestionDialog(canvas, {.name = "ExitGamePanel", .questionKey = "quit_game_question"});
  panels.Listen(quit.confirm->OnClick().Subscribe([&panels] { panels.QuitGame(); }));
  panels.Listen(quit.cancel->OnClick().Subscribe([&panels] { panels.ShowQuitQuestion(false); }));
  panels.ExitGamePanel = quit.root;
}

}  // namespace game
