/*
 * Builds the fever gauges and the gold mode widgets as scene nodes, then hands pointers to them to
 * two managers it adds under the root. Nothing is returned: from then on the managers reach the
 * widgets through those raw pointers, so the nodes must live as long as the managers use them. The
 * attack button and both fighters' bodies must exist beforehand, because nodes are hung on them or
 * their addresses are stored. The one input wired here is the press on the gold mode button.
 */
#include "game/scenes/fever_and_gold_mode.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/combat/fever_manager.h"
#include "game/combat/gold_mode_manager.h"

namespace game {

void BuildFeverAndGoldMode(engine::Node& root, engine::Node& canvas, engine::Node& arena,
                           engine::Node& attackBtn, engine::Node& playerBody, engine::Node& opponentBody) {
  auto& fever = root.AddChild("FeverManager").AddComponent<FeverManager>();
  engine::Node& bar = canvas.AddChild("FeverSlider");
  bar.localPosition = {0, -380, 0};
  auto& fill = bar.AddComponent<engine::Image>("hud/bar_fill");
  fill.width = 600;
  fill.height = 18;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fever.sliderFill = &fill;
  fever.slider = &bar.AddComponent<engine::Slider>();
  // On the attack button: the round gauge of blows towards fever at its left, the draining fever time
  // along its right edge.
  engine::Node& radial = attackBtn.AddChild("radialFiller");
  // Relative to the attack button, which is built 300 by 140: a gauge 84 wide centred at -105
  // spans -147 to -63, just inside the left edge at -150.
  radial.localPosition = {-105, 0, 0};
  fever.radialFiller = &radial.AddComponent<engine::Image>("fight/radial_gauge");
  fever.radialFiller->fillMethod = engine::FillMethod::Radial360;
  fever.radialFiller->width = fever.radialFiller->height = 84;
  engine::Node& vertical = attackBtn.AddChild("verticalFiller");
  // Spans 121 to 143, inside the right edge at 150. A change to the button's size means moving
  // both gauges.
  vertical.localPosition = {132, 0, 0};
  fever.verticalFiller = &vertical.AddComponent<engine::Image>("fight/vertical_gauge");
  fever.verticalFiller->fillMethod = engine::FillMethod::Vertical;
  fever.verticalFiller->width = 22;
  fever.verticalFiller->height = 130;
  engine::Node& banner = canvas.AddChild("FeverBanner");
  banner.localPosition = {0, 405, 0};
  fever.effectImage = &banner.AddComponent<engine::Image>("fever/banner_0");
  fever.effectImage->width = fever.effectImage->height = 110;
  fever.normalAttackSprite = &attackBtn.AddChild("normalAttackSprite");
  fever.feverFX = &playerBody.AddChild("feverFX");
  fever.feverFX2 = &attackBtn.AddChild("feverFX2");
  fever.feverFX->SetActive(false);
  fever.feverFX2->SetActive(false);

  auto& gold = root.AddChild("GoldModeManager").AddComponent<GoldModeManager>();
  // The carriage's button fills round as the blows count towards gold mode, over its own faded shape.
  engine::Node& button = canvas.AddChild("GoldModeBtn");
  button.localPosition = {290, -330, 0};
  button.AddComponent<engine::Image>("button/gold_mode").color = engine::Color{0.35f, 0.35f, 0.4f, 0.6f};
  gold.GoldModeBtnImage = &button.AddChild("GoldModeBtnFill").AddComponent<engine::Image>("button/gold_mode");
  gold.GoldModeBtnImage->fillMethod = engine::FillMethod::Radial360;
  auto& press = button.AddComponent<engine::Button>();
  // The lambda refers to the manager component itself, not to a local of this function, so it
  // stays valid after the return for as long as that component lives.
  gold.Listen(press.OnClick().Subscribe([&gold] { gold.GoldModeBtn(); }));
  gold.menuButton = &button;
  // The carriage takes the opponent's place, its wheels on the ground.
  gold.GoldenCarriage = &arena.AddChild("GoldenCarriage");
  gold.GoldenCarriage->localPosition = {150, 10, 0};
  auto& carriage = gold.GoldenCarriage->AddComponent<engine::Image>("fight/golden_carriage");
  carriage.width = 260;
  carriage.height = 216;
  gold.PlayerObj = &playerBody;
  gold.OpponentObj = &opponentBody;
  // The time bar drains with the gauge while gold mode runs.
  engine::Node& timeBar = canvas.AddChild("GoldModeTimeSlider");
  timeBar.localPosition = {0, 395, 0};
  auto& timeTrack = timeBar.AddChild("GoldModeTimeTrack").AddComponent<engine::Image>("hud/bar_track");
  // The track is 8 larger than the fill both ways, which leaves a rim of 4 on every side. It is
  // added first so that the fill draws over it.
  timeTrack.width = 408;
  timeTrack.height = 32;
  auto& timeFill = timeBar.AddChild("GoldModeTimeFill").AddComponent<engine::Image>("hud/gold_fill");
  timeFill.width = 400;
  timeFill.height = 24;
  timeFill.fillMethod = engine::FillMethod::Horizontal;
  gold.GoldModeTimeSlider = &timeFill.node().AddComponent<engine::Slider>();
  // The manager gets the parent here and the slider on the fill above: switching the parent hides
  // track and fill together.
  gold.GoldModeTimeSliderObj = &timeBar;
  gold.GoldModeHpSliderObj = &canvas.AddChild("GoldModeHpSlider");
}

}  // namespace game
