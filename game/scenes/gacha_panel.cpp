/*
 * Builds the random box panel and the result panel around one GachaManager. BuildGachaPanel
 * creates the manager and must run first; BuildGachaResultPanel takes that manager and fills in
 * the rest of its pointers. Presses on the odds buttons call back into the manager, while the
 * close, OK and relaunch buttons are only handed over, with no listener attached here. Result
 * tiles are not built up front: the manager receives a function that makes one on request.
 */
#include "game/scenes/gacha_panel.h"

#include <string>

#include "engine/ui/grid_layout.h"
#include "engine/ui/slider.h"
#include "game/ads/attribution_events.h"
#include "game/progression/gacha_button.h"
#include "game/progression/gacha_item_frame.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/gacha_particle_manager.h"
#include "game/scenes/gacha_button_builder.h"
#include "game/scenes/scene_parts.h"

namespace game {

using namespace scene_parts;

namespace {

// Indexed by the number that is cast to GachaType, so the order must match that enum. The names
// also prefix the node names, as in "weaponGachaRow".
constexpr const char* kBoxNames[] = {"weapon", "costume", "relic"};

// A level gauge under a box's picture: "Lv.2" above a bar that fills towards the next level, with
// how far it has come written on the bar.
void BuildGauge(engine::Node& parent, const char* name, float x, float y, engine::Slider*& slider,
                engine::Text*& levelText, engine::Text*& countText) {
  // The last three parameters are references to the caller's pointers, so the manager's own fields
  // are set directly. The name goes into the node names: "Weapon" gives "CurrentWeaponLvText" and
  // "LvSliderWeapon".
  engine::Node& gauge = parent.AddChild(name);
  gauge.localPosition = {x, y, 0};
  levelText = &Label(gauge, std::string("Current") + name + "LvText", 0, 22, 24, kCardInk);
  Picture(gauge, "track", 0, -12, "hud/bar_track", 188, 30);
  engine::Image& fill = Picture(gauge, std::string("LvSlider") + name, 0, -12, "hud/exp_fill", 180, 22);
  fill.fillMethod = engine::FillMethod::Horizontal;
  slider = &fill.node().AddComponent<engine::Slider>();
  countText = &Label(gauge, "countText", 0, -12, 20);
  countText->maxWidth = 176;
}

}  // namespace

GachaManager& BuildGachaPanel(engine::Node& root, engine::Node& canvas) {
  auto& gacha = root.AddChild("GachaManager").AddComponent<GachaManager>();
  gacha.attributionEventTokens = AttributionEvents::Get().gacha;
  engine::Node& panel = canvas.AddChild("gachaPanel");
  auto& card = panel.AddComponent<engine::Image>("hud/panel");
  card.width = 704;
  card.height = 1040;
  gacha.gachaPanel = &panel;

  // Collected by box number in the loop and dealt out to the manager's three separate fields after
  // it.
  engine::Text* names[3] = {};
  for (int box = 0; box < kGachaTypeCount; ++box) {
    const auto type = static_cast<GachaType>(box);
    const std::string prefix = kBoxNames[box];
    engine::Node& row = panel.AddChild(prefix + "GachaRow");
    // The rows start below the close button in the corner.
    row.localPosition = {0, 308.0f - 320.0f * static_cast<float>(box), 0};
    auto& rowCard = row.AddComponent<engine::Image>("gacha/row");
    rowCard.width = 680;
    // Rows 300 high at steps of 320 leave 20 between them. Their centres fall at 308, -12 and
    // -332, so they reach from 458 down to -482, within the card's half height of 520.
    rowCard.height = 300;
    names[box] = &Label(row, prefix + "GachaName", -230, 116, 24, kCardInk);
    names[box]->maxWidth = 150;  // clear of the odds button
    names[box]->maxLines = 2;
    Picture(row, "boxImage", -225, 5, "gacha/box/" + std::to_string(box), 160, 160);
    // Free video draw, then the gem packs.
    gacha.gachaButtons.push_back(
        &BuildGachaButton(row, prefix + "GachaBtnRv", 10, 60, 200, 104, type, 1, true));
    // Each box adds four buttons in the same order, so slot s of box b lands at index b * 4 + s:
    // the 11 pack of box 1 is number 6. Adding or reordering a button shifts these positions.
    gacha.gachaButtons.push_back(
        &BuildGachaButton(row, prefix + "GachaBtn1", 225, 60, 200, 104, type, 1, false));
    gacha.gachaButtons.push_back(
        &BuildGachaButton(row, prefix + "GachaBtn11", 10, -65, 200, 104, type, 11, false));
    gacha.gachaButtons.push_back(
        &BuildGachaButton(row, prefix + "GachaBtn55", 225, -65, 200, 104, type, 55, false));
    // The relic box gets no odds button, so the odds panel is opened from here for the other two
    // boxes only.
    if (type != GachaType::Relic) {
      engine::Button& odds = ButtonOn(row, prefix + "ProbBtn", -122, 118, "button/info", 52, 52);
      // The box number is captured by value, since the loop variable changes each turn and is gone
      // by the time of a press.
      gacha.Listen(odds.OnClick().Subscribe([&gacha, box] { gacha.GachaProbabilityPanelOnOff(box); }));
    }
  }
  gacha.weaponGachaName = names[0];
  gacha.costumeGachaName = names[1];
  gacha.relicGachaName = names[2];

  // Both gauges hang from one node, which the odds panel hides while it covers them.
  engine::Node& gauges = panel.AddChild("LvSliderObj");
  gacha.LvSliderObj = &gauges;
  // The gauges hang from the shared node, not from their rows, so the row centres are repeated by
  // hand: 308 and -12, each less 122, give 186 and -134. Moving the rows means changing these too.
  // The relic box has no gauge.
  BuildGauge(gauges, "Weapon", -225, 308 - 122, gacha.LvSliderWeapon, gacha.CurrentWeaponLvText,
             gacha.WeaponGaugeCountText);
  BuildGauge(gauges, "Costume", -225, -12 - 122, gacha.LvSliderCostume, gacha.CurrentCostumeLvText,
             gacha.CostumeGaugeCountText);

  engine::Button& close = ButtonOn(panel, "gachaCloseBtn", 318, 492, "button/close", 56, 56);
  gacha.closeBtn = &close;

  // The odds of a box at its level, over the rows.
  engine::Node& odds = panel.AddChild("GachaProbabilityPanel");
  auto& oddsCard = odds.AddComponent<engine::Image>("hud/dialog");
  oddsCard.width = 690;
  oddsCard.height = 720;
  oddsCard.raycastTarget = true;  // over the rows: their buttons are out of reach while the odds show
  gacha.GachaProbabilityInfoText01 = &Label(odds, "GachaProbabilityInfoText01", 0, 90, 32, kCardInk);
  gacha.GachaProbabilityInfoText01->maxWidth = 650;
  gacha.GachaProbabilityInfoText01->maxLines = 4;
  gacha.GachaProbabilityInfoText02 = &Label(odds, "GachaProbabilityInfoText02", 0, -190, 22, kCardInk);
  gacha.GachaProbabilityInfoText02->maxWidth = 650;
  gacha.GachaProbabilityInfoText02->maxLines = 4;
  engine::Button& oddsOff = ButtonOn(odds, "GachaProbabilityPanelOffBtn", 0, -290, "button/yellow", 220, 80);
  gacha.GachaProbabilityPanelOffBtnText = &Label(oddsOff.node(), "text", 0, 0, 28);
  gacha.Listen(oddsOff.OnClick().Subscribe([&gacha] { gacha.GachaProbabilityPanelOff(); }));
  // Added after the rows and gauges so that it draws over them, and hidden until an odds button
  // asks for it.
  odds.SetActive(false);
  gacha.GachaProbabilityPanel = &odds;
  return gacha;
}

void BuildGachaResultPanel(GachaManager& gacha, engine::Node& canvas) {
  engine::Node& panel = canvas.AddChild("gachaResultPanel");
  // The arena dims behind the results; taps on it go nowhere.
  auto& dim = panel.AddComponent<engine::Image>("hud/dim");
  dim.width = 720;
  dim.height = 1280;
  panel.AddComponent<engine::Button>();
  Picture(panel, "card", 0, 0, "hud/panel", 704, 1040);
  // The reveal bursts draw here, over the card and behind the tiles (the effect pools fill it).
  panel.AddChild("GachaParticles");
  // Comes after the burst node, because children added later draw on top. The effect pools look
  // that node up by its name, so renaming it would send the bursts elsewhere.
  engine::Node& grid = panel.AddChild("itemFrameContainerGrid");
  grid.localPosition = {0, 70, 0};
  gacha.itemFrameContainerGrid = &grid.AddComponent<engine::GridLayout>();
  // Runs once per tile, long after this function has returned; it refers to the manager, which
  // must therefore outlive its use.
  gacha.itemFrameTemplate = [&gacha](engine::Node& parent) -> GachaItemFrame& {
    engine::Node& tile = parent.AddChild("GachaItemFrame");
    // Read when the tile is made, so a new tileSize affects later tiles, not existing ones. All
    // parts scale with it: at 100 the item picture is 85 wide and the rank text has size 26,
    // placed 34 below the centre.
    const float size = gacha.tileSize;
    auto& frame = tile.AddComponent<GachaItemFrame>();
    frame.backgroundImage = &Picture(tile, "backgroundImage", 0, 0, "item/slot", size, size);
    frame.itemImage = &Picture(tile, "itemImage", 0, 2, "", size * 0.85f, size * 0.85f);
    frame.rankText = &Label(tile, "rankText", 0, -size * 0.34f, size * 0.26f);
    // The cover is added after the picture and the rank so that it hides both. The manager's frame
    // gets the node rather than the image, which lets it be switched off whole.
    frame.lockImage = &Picture(tile, "lockImage", 0, 0, "gacha/tile_cover", size, size).node();
    frame.particleManager = &tile.AddComponent<GachaParticleManager>();
    return frame;
  };

  engine::Button& ok = ButtonOn(panel, "okBtn", -150, -440, "button/yellow", 240, 90);
  KeyLabel(ok.node(), "text", 0, 0, 30, std::string(GachaManager::okID));
  gacha.okBtn = &ok;
  engine::Button& relaunch = ButtonOn(panel, "relaunchBtn", 150, -440, "button/blue", 240, 90);
  Picture(relaunch.node(), "gemIcon", -60, 0, "icon/gem", 40, 40);
  // Unlike the OK label, which is built from a fixed key, this one is handed to the manager, so
  // its text can be set later.
  gacha.relaunchBtnText = &Label(relaunch.node(), "relaunchBtnText", 15, 0, 30);
  gacha.relaunchBtn = &relaunch;
  panel.SetActive(false);
  gacha.gachaResultPanel = &panel;
}

}  // namespace game
