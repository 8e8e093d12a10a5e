/*
 * Creates the link button's row and the account choice pop-up, and hands their buttons, texts and
 * images to the components that drive them. The two builders meet in
 * LinkAccountButtonView::Instance: the row has to be built first, because the manager takes its
 * link button from there once, while it is being set up. No tap is handled here; the builders only
 * place nodes and fill in pointers. Those pointers refer to components on the scene's nodes, so
 * they are good only as long as the nodes live.
 */
#include "game/scenes/account_linking_scene.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/cloud/account_choice_popup.h"
#include "game/cloud/account_linking_manager.h"
#include "game/cloud/link_account_button_view.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"

namespace game {
namespace {

// Dark ink on the light panels and dialogs.
constexpr engine::Color kInk = engine::Color::Bytes(70, 45, 30);

// Leaves the colour at the text's default, which the labels on buttons keep. Callers that write on
// a light panel set kInk on the returned text.
engine::Text& Label(engine::Node& parent, const char* name, float x, float y, float size) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  node.AddComponent<LocalizationFontModifier>();
  return text;
}

}  // namespace

void BuildLinkAccountButton(engine::Node& optionPanel) {
  engine::Node& row = optionPanel.AddChild("linkAccount");
  row.localPosition = {0, 400, 0};
  auto& view = row.AddComponent<LinkAccountButtonView>();
  engine::Node& button = row.AddChild("linkAccountBtn");
  button.localPosition = {-190, 0, 0};
  auto& picture = button.AddComponent<engine::Image>("button/blue");
  picture.width = 220;
  picture.height = 70;
  view.button = &button.AddComponent<engine::Button>();
  engine::Node& icon = button.AddChild("linkIcon");
  icon.localPosition = {-80, 0, 0};
  view.icon = &icon.AddComponent<engine::Image>("icon/store");
  view.icon->width = view.icon->height = 44;
  view.buttonText = &Label(button, "linkBtnText", 20, 0, 26);
  engine::Node& check = row.AddChild("linkCheckMark");
  check.localPosition = {-50, 0, 0};
  auto& checkImage = check.AddComponent<engine::Image>("option/yes");
  checkImage.width = checkImage.height = 44;
  // Starts hidden; the view holds the node and can turn the mark on.
  check.SetActive(false);
  view.checkMark = &check;
  view.stateText = &Label(row, "linkStateText", 110, 0, 24);
  view.stateText->color = kInk;
}

void BuildAccountLinking(engine::Node& root, engine::Node& canvas) {
  auto& manager = root.AddChild("AccountLinkingManager").AddComponent<AccountLinkingManager>();
  manager.linkButton = LinkAccountButtonView::Instance;

  engine::Node& popup = canvas.AddChild("AccountChoicePopup");
  // A shade over the whole canvas keeps taps off the game while the question is open.
  auto& shade = popup.AddComponent<engine::Image>("hud/shade");
  shade.width = 720;
  shade.height = 1280;
  shade.color = engine::Color{0, 0, 0, 0.55f};
  // No handler is attached here and `choice` isn't given this button, so unlike closeButton it is
  // there just to take the tap.
  popup.AddComponent<engine::Button>();
  auto& choice = popup.AddComponent<AccountChoicePopup>();
  engine::Node& dialog = popup.AddChild("accountChoiceDialog");
  auto& card = dialog.AddComponent<engine::Image>("hud/dialog");
  card.width = 660;
  card.height = 560;
  engine::Text& question = Label(dialog, "accountChoiceText", 0, 170, 19);
  question.color = kInk;
  // The question has a fixed key, so a LocalizedTextView supplies it. The three lines below carry
  // values and are handed to the pop-up instead.
  question.node().AddComponent<LocalizedTextView>("account_choice");
  choice.playerLevelText = &Label(dialog, "playerLevelText", 0, 100, 30);
  choice.gemsText = &Label(dialog, "gemsText", 0, 40, 30);
  choice.goldText = &Label(dialog, "goldText", 0, -20, 30);
  for (engine::Text* line : {choice.playerLevelText, choice.gemsText, choice.goldText}) line->color = kInk;
  // Makes a button of 250 by 80 on the dialog. A null key means no label, for a button whose
  // picture says enough, such as the close button.
  auto button = [&dialog](const char* name, float x, float y, const char* sprite, const char* key) {
    engine::Node& node = dialog.AddChild(name);
    node.localPosition = {x, y, 0};
    auto& image = node.AddComponent<engine::Image>(sprite);
    image.width = 250;
    image.height = 80;
    if (key != nullptr) {
      engine::Text& label = Label(node, "label", 0, 0, 24);
      label.node().AddComponent<LocalizedTextView>(key);
    }
    return &node.AddComponent<engine::Button>();
  };
  // Centred at -140 and 140 and 250 wide, the two choices leave a gap of 30 between them, from -15
  // to 15.
  choice.loadButton = button("loadBtn", -140, -150, "button/yellow", "cloud_load");
  choice.overwriteButton = button("overwriteBtn", 140, -150, "button/blue", "cloud_overwrite");
  choice.closeButton = button("choiceCloseBtn", 305, 262, "button/close", nullptr);
  // The helper has given this button the size of a text button, so it is cut down to a square
  // afterwards. The image is there for certain, since the helper added it.
  choice.closeButton->node().GetComponent<engine::Image>()->width = 72;
  choice.closeButton->node().GetComponent<engine::Image>()->height = 72;
  // Hidden as the last step of building; its components stay in place, so the manager can still be
  // given the pop-up below.
  popup.SetActive(false);
  manager.accountChoicePopup = &choice;
}

}  // namespace game
