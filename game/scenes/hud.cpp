/*
 * Builds the HUD's nodes and stores pointers to their parts in the UIManager it creates, which it
 * returns so that the caller can add references of its own. Small lambdas make the repeated shapes
 * (label, bar, groove, counter icon, badge), and the body then calls them with names and
 * positions. Later siblings are drawn over earlier ones, so each gauge is made in the order
 * groove, white bar, front bar, number. The gold mode has to be built before this runs, because
 * its manager is given the opponent's bar group here.
 */
#include "game/scenes/hud.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/gold_mode_manager.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/ui_manager.h"

namespace game {

UIManager& BuildHud(engine::Node& root, engine::Node& canvas) {
  auto& hud = root.AddChild("UIManager").AddComponent<UIManager>();
  // Adds the label straight to the canvas whatever it belongs to; a label that must hide with a
  // group is moved into that group afterwards.
  auto text = [&canvas](const char* name, float x, float y, float size) {
    engine::Node& node = canvas.AddChild(name);
    node.localPosition = {x, y, 0};
    auto& label = node.AddComponent<engine::Text>();
    label.fontSize = size;
    node.AddComponent<LocalizationFontModifier>();
    return &label;
  };
  // Image and slider sit on one node and the slider is what comes back. The image is filled
  // horizontally, so a gauge shortens along its width instead of being squeezed.
  auto bar = [](engine::Node& parent, const char* name, float x, float y, float width, const char* sprite) {
    engine::Node& node = parent.AddChild(name);
    node.localPosition = {x, y, 0};
    auto& image = node.AddComponent<engine::Image>(sprite);
    image.width = width;
    image.height = 24;
    image.fillMethod = engine::FillMethod::Horizontal;
    return &node.AddComponent<engine::Slider>();
  };
  // The dark groove every bar fills, drawn before its white and front bars.
  auto track = [](engine::Node& parent, const char* name, float x, float y, float width) {
    engine::Node& node = parent.AddChild(name);
    node.localPosition = {x, y, 0};
    auto& image = node.AddComponent<engine::Image>("hud/bar_track");
    // The groove is 8 units larger than its bar both ways, which leaves a rim of 4 on each side: a
    // 250 by 24 bar lies in a 258 by 32 groove.
    image.width = width + 8;
    image.height = 32;
  };
  // A counter's icon beside its number.
  auto counterIcon = [&canvas](const char* name, float x, float y, const char* sprite) {
    engine::Node& node = canvas.AddChild(name);
    node.localPosition = {x, y, 0};
    auto& image = node.AddComponent<engine::Image>(sprite);
    image.width = image.height = 44;
  };
  hud.LvText = text("LvText", -300, 600, 30);
  // The EXP bar ends short of the options gear, which would cover its end.
  track(canvas, "ExpSliderTrack", -20, 560, 480);
  // Centred at -20 and 480 wide, the bar runs from -260 to 220.
  hud.ExpSlider = bar(canvas, "ExpSlider", -20, 560, 480, "hud/exp_fill");
  hud.ExpAddAmountText = text("ExpAddAmountText", 200, 530, 24);
  counterIcon("GoldIcon", -175, 600, "icon/gold");
  // Numbers start beside their icon and grow to the right, so a long one never runs into it.
  hud.GoldText = text("GoldText", -145, 600, 30);
  hud.GoldText->alignment = engine::TextAlignment::Left;
  // From -145 the number may reach 35, short of the gem icon, whose left edge is at 65 - 22 = 43.
  hud.GoldText->maxWidth = 180;
  hud.GoldAddAmountText = text("GoldAddAmountText", -120, 570, 24);
  counterIcon("GemIcon", 65, 600, "icon/gem");
  hud.GemText = text("GemText", 95, 600, 30);
  hud.GemText->alignment = engine::TextAlignment::Left;
  hud.GemText->maxWidth = 100;  // up to the shop's plus
  track(canvas, "PlayerHpTrack", -140, 320, 250);
  // Shares its centre and size with the front bar, so it shows just where the front bar is emptier
  // than it is.
  hud.PlayerHpWhiteBackSlider = bar(canvas, "PlayerHpWhiteBackSlider", -140, 320, 250, "hud/bar_white");
  hud.PlayerHpSlider = bar(canvas, "PlayerHpSlider", -140, 320, 250, "hud/hp_fill");
  hud.PlayerHpSldierText = text("PlayerHpSldierText", -140, 320, 20);
  track(canvas, "PlayerStaminaTrack", -140, 285, 250);
  hud.PlayerStaminaWhiteBackSlider =
      bar(canvas, "PlayerStaminaWhiteBackSlider", -140, 285, 250, "hud/bar_white");
  hud.PlayerStaminaSlider = bar(canvas, "PlayerStaminaSlider", -140, 285, 250, "hud/stamina_fill");
  // The lambda gave back the slider, so the image is looked up by node name. The name must stay
  // the same as in the call that made the bar.
  hud.StaminaSliderFillColor = canvas.Find("PlayerStaminaSlider")->GetComponent<engine::Image>();
  hud.StaminaSliderFillColor->color = engine::Color::Bytes(90, 200, 90);
  hud.PlayerStaminaSldierText = text("PlayerStaminaSldierText", -140, 285, 20);
  hud.OpponentNameText = text("OpponentNameText", 180, 355, 24);
  // The opponent's bar hides while the golden carriage's shows (the gold mode switches the two groups).
  engine::Node& opponentBar = canvas.AddChild("OpponentHpSliderObj");
  // The instance is null when no gold mode has been built; the opponent's group then simply stays
  // unlinked and visible.
  if (GoldModeManager::instance != nullptr) GoldModeManager::instance->OpponentHpSliderObj = &opponentBar;
  track(opponentBar, "OpponentHpTrack", 180, 320, 300);
  hud.OpponentHpWhiteBackSlider =
      bar(opponentBar, "OpponentHpWhiteBackSlider", 180, 320, 300, "hud/bar_white");
  hud.OpponentHpSlider = bar(opponentBar, "OpponentHpSlider", 180, 320, 300, "hud/hp_fill");
  hud.OpponentHpSliderText = text("OpponentHpSliderText", 180, 320, 20);
  // The label was made on the canvas. Moved into the group, it disappears together with the bars
  // when the group is switched off.
  hud.OpponentHpSliderText->node().SetParent(opponentBar);
  engine::Node* carriageBar = canvas.Find("GoldModeHpSlider");
  // A group of this name already on the canvas is filled as it stands, keeping its place among its
  // siblings; a new one is added when there is none.
  if (carriageBar == nullptr) carriageBar = &canvas.AddChild("GoldModeHpSlider");
  track(*carriageBar, "GoldenCarriageHpTrack", 180, 320, 300);
  hud.GoldenCarriageHpWhiteBackSlider =
      bar(*carriageBar, "GoldenCarriageHpWhiteBackSlider", 180, 320, 300, "hud/bar_white");
  hud.GoldenCarriageHpSlider = bar(*carriageBar, "GoldenCarriageHpSlider", 180, 320, 300, "hud/gold_fill");
  hud.GoldenCarriageHpSliderText = text("GoldenCarriageHpSliderText", 180, 320, 20);
  hud.GoldenCarriageHpSliderText->node().SetParent(*carriageBar);
  // The label over its button.
  engine::Node& challenge = canvas.AddChild("ChallengeBtn");
  challenge.localPosition = {0, 470, 0};
  hud.ChallengeBtnImage = &challenge.AddComponent<engine::Image>(hud.FightSprite);
  hud.ChallengeBtnImage->width = 260;
  hud.ChallengeBtnImage->height = 80;
  // A sibling of the button, not its child: it does not follow the button when that moves or
  // hides, so both positions (0, 470) have to be changed together.
  hud.ChallengeBtnText = text("ChallengeBtnText", 0, 470, 30);
  // The buff badges under the top bar, each emptying as its buff runs out; hidden while none runs.
  auto badge = [&canvas](const char* name, float x, const char* sprite, engine::Image*& fill) {
    engine::Node& node = canvas.AddChild(name);
    node.localPosition = {x, 470, 0};
    auto& icon = node.AddComponent<engine::Image>(sprite);
    icon.width = icon.height = 72;
    engine::Node& slider = node.AddChild(std::string(name) + "Slider");
    fill = &slider.AddComponent<engine::Image>("hud/badge_fill");
    fill->width = fill->height = 72;
    // Emptied around the centre like a clock face, on a child node, so the icon underneath stays
    // whole.
    fill->fillMethod = engine::FillMethod::Radial360;
    node.SetActive(false);
    return &node;
  };
  // Badges 72 wide at -300 and -220 leave a gap of 8; a further one would go at -140.
  hud.AdsBuffx2Btn = badge("AdsBuffx2Btn", -300, "icon/buff_x2", hud.AdsBuffx2BtnSlider);
  hud.AdsGoldExpBtn = badge("AdsGoldExpBtn", -220, "icon/buff_gold_exp", hud.AdsGoldExpBtnSlider);
  return hud;
}

}  // namespace game
