#include "game/scenes/game_scene.h"

#include <iterator>
#include <string>
#include <tuple>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/body2d.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/arena_unit.h"
#include "game/combat/attack_button.h"
#include "game/combat/balancing_tool.h"
#include "game/combat/fever_manager.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/image_bouncer.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_frame.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/parry_button.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/effects/bg_manager.h"
#include "game/effects/camera_shake.h"
#include "game/effects/damage_text_move.h"
#include "game/effects/object_pooling_manager.h"
#include "game/effects/particle_manager.h"
#include "game/effects/reward_spawn_move.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/language_manager.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/upgrade_frame.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/premium_mode_manager.h"
#include "game/scenes/account_linking_scene.h"
#include "game/scenes/achievement_panel.h"
#include "game/scenes/booster_panel.h"
#include "game/scenes/call_icons.h"
#include "game/scenes/challenge_panels.h"
#include "game/scenes/daily_reward_panel.h"
#include "game/scenes/gacha_panel.h"
#include "game/scenes/item_panel.h"
#include "game/scenes/modal_cover.h"
#include "game/scenes/my_info_panel.h"
#include "game/scenes/question_dialog.h"
#include "game/scenes/rate_us_panel.h"
#include "game/scenes/shop_panel.h"
#include "game/scenes/signal_cues_scene.h"
#include "game/scenes/tutorial_scene.h"

namespace game {
namespace {

// The colour of labels written on the light cards of the panels' rows.
constexpr engine::Color kCardInk = engine::Color::Bytes(70, 45, 30);

// The opponent's portraits (one per entry of the classic roster), aura, blood spots and their colours.
void BuildOpponentLooks(OpponentManager& manager, engine::Node& body) {
  for (int entry = 0; entry < OpponentData::kClassicOpponentLimit; ++entry) {
    manager.OpponentSprite.push_back("opponent/portrait/" + std::to_string(entry));
  }
  engine::Node& aura = body.AddChild("AuraFX");
  aura.SetActive(false);
  manager.AuraFX = &aura;
  manager.EvilAuraColor = engine::Color::Bytes(255, 60, 60);
  manager.DemonicAuraColor = engine::Color::Bytes(170, 70, 255);
  manager.CursedAuraColor = engine::Color::Bytes(90, 220, 120);
  manager.InfernalAuraColor = engine::Color::Bytes(255, 140, 30);
  manager.OpponentBlood.assign(6, OpponentManager::kNoBlood);
  manager.BloodSprite = {"fight/blood/0", "fight/blood/1", "fight/blood/2"};
}

// The opponent-selection panel: a profile page, the opponent page with its ten rows, a tab per stage of
// the largest roster and the profile tab. Hidden until the bottom bar opens it.
// The fever gauge (a bar and a radial gauge on the attack button) and the gold-mode button, time bar
// and carriage.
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
  radial.localPosition = {-105, 0, 0};
  fever.radialFiller = &radial.AddComponent<engine::Image>("fight/radial_gauge");
  fever.radialFiller->fillMethod = engine::FillMethod::Radial360;
  fever.radialFiller->width = fever.radialFiller->height = 84;
  engine::Node& vertical = attackBtn.AddChild("verticalFiller");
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
  timeTrack.width = 408;
  timeTrack.height = 32;
  auto& timeFill = timeBar.AddChild("GoldModeTimeFill").AddComponent<engine::Image>("hud/gold_fill");
  timeFill.width = 400;
  timeFill.height = 24;
  timeFill.fillMethod = engine::FillMethod::Horizontal;
  gold.GoldModeTimeSlider = &timeFill.node().AddComponent<engine::Slider>();
  gold.GoldModeTimeSliderObj = &timeBar;
  gold.GoldModeHpSliderObj = &canvas.AddChild("GoldModeHpSlider");
}

// The HUD: the top bar (level, EXP, gold, gems), the fighters' bars and the opponent's name, the golden
// carriage's bar, the challenge button.
UIManager& BuildHud(engine::Node& root, engine::Node& canvas) {
  auto& hud = root.AddChild("UIManager").AddComponent<UIManager>();
  auto text = [&canvas](const char* name, float x, float y, float size) {
    engine::Node& node = canvas.AddChild(name);
    node.localPosition = {x, y, 0};
    auto& label = node.AddComponent<engine::Text>();
    label.fontSize = size;
    node.AddComponent<LocalizationFontModifier>();
    return &label;
  };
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
  track(canvas, "ExpSliderTrack", 0, 560, 560);
  hud.ExpSlider = bar(canvas, "ExpSlider", 0, 560, 560, "hud/exp_fill");
  hud.ExpAddAmountText = text("ExpAddAmountText", 200, 530, 24);
  counterIcon("GoldIcon", -175, 600, "icon/gold");
  hud.GoldText = text("GoldText", -120, 600, 30);
  hud.GoldAddAmountText = text("GoldAddAmountText", -120, 570, 24);
  counterIcon("GemIcon", 65, 600, "icon/gem");
  hud.GemText = text("GemText", 120, 600, 30);
  track(canvas, "PlayerHpTrack", -180, 320, 300);
  hud.PlayerHpWhiteBackSlider = bar(canvas, "PlayerHpWhiteBackSlider", -180, 320, 300, "hud/bar_white");
  hud.PlayerHpSlider = bar(canvas, "PlayerHpSlider", -180, 320, 300, "hud/hp_fill");
  hud.PlayerHpSldierText = text("PlayerHpSldierText", -180, 320, 20);
  track(canvas, "PlayerStaminaTrack", -180, 285, 300);
  hud.PlayerStaminaWhiteBackSlider =
      bar(canvas, "PlayerStaminaWhiteBackSlider", -180, 285, 300, "hud/bar_white");
  hud.PlayerStaminaSlider = bar(canvas, "PlayerStaminaSlider", -180, 285, 300, "hud/stamina_fill");
  hud.StaminaSliderFillColor = canvas.Find("PlayerStaminaSlider")->GetComponent<engine::Image>();
  hud.StaminaSliderFillColor->color = engine::Color::Bytes(90, 200, 90);
  hud.PlayerStaminaSldierText = text("PlayerStaminaSldierText", -180, 285, 20);
  hud.OpponentNameText = text("OpponentNameText", 180, 355, 24);
  // The opponent's bar hides while the golden carriage's shows (the gold mode switches the two groups).
  engine::Node& opponentBar = canvas.AddChild("OpponentHpSliderObj");
  if (GoldModeManager::instance != nullptr) GoldModeManager::instance->OpponentHpSliderObj = &opponentBar;
  track(opponentBar, "OpponentHpTrack", 180, 320, 300);
  hud.OpponentHpWhiteBackSlider =
      bar(opponentBar, "OpponentHpWhiteBackSlider", 180, 320, 300, "hud/bar_white");
  hud.OpponentHpSlider = bar(opponentBar, "OpponentHpSlider", 180, 320, 300, "hud/hp_fill");
  hud.OpponentHpSliderText = text("OpponentHpSliderText", 180, 320, 20);
  hud.OpponentHpSliderText->node().SetParent(opponentBar);
  engine::Node* carriageBar = canvas.Find("GoldModeHpSlider");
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
    fill->fillMethod = engine::FillMethod::Radial360;
    node.SetActive(false);
    return &node;
  };
  hud.AdsBuffx2Btn = badge("AdsBuffx2Btn", -300, "icon/buff_x2", hud.AdsBuffx2BtnSlider);
  hud.AdsGoldExpBtn = badge("AdsGoldExpBtn", -220, "icon/buff_gold_exp", hud.AdsGoldExpBtnSlider);
  return hud;
}

// The fight's short-lived objects: the pools' templates, where they live, and the points they show at.
// Numbers and sparks live in the arena (they shake with it); pick-ups fly over the HUD to its counters.
void BuildEffects(engine::Node& root, engine::Node& arena, engine::Node& canvas, UIManager& hud) {
  auto& pools = root.AddChild("ObjectPoolingManager").AddComponent<ObjectPoolingManager>();
  // Sparks first, numbers over them: a number is what the player reads.
  pools.HitEffectParents = &arena.AddChild("HitEffects");
  pools.DamageTextParents = &arena.AddChild("DamageTexts");
  pools.GoldExpParents = &canvas.AddChild("GoldExpRewards");
  pools.GemParents = &canvas.AddChild("GemRewards");
  // The gacha's bursts glow behind the result tiles when the result panel holds a place for them.
  pools.GachaParticleParents = canvas.Find("GachaParticles");
  if (pools.GachaParticleParents == nullptr) pools.GachaParticleParents = &canvas.AddChild("GachaParticles");

  pools.DamageText = {"DamageText", engine::Vec3::One(), [](engine::Node& node) {
                        auto& body = node.AddComponent<engine::Body2D>();  // rises about 130 units
                        auto& label = node.AddComponent<engine::Text>();
                        label.fontSize = 52;
                        node.AddComponent<LocalizationFontModifier>();
                        auto& move = node.AddComponent<DamageTextMove>();
                        move.rb = &body;
                        move._damageText = &label;
                      }};
  auto picture = [](std::string sprite, float size) {
    return [sprite = std::move(sprite), size](engine::Node& node) {
      auto& image = node.AddComponent<engine::Image>(sprite);
      image.width = image.height = size;
    };
  };
  auto particle = [picture](std::string sprite, float size) {
    return [show = picture(std::move(sprite), size)](engine::Node& node) {
      show(node);
      node.AddComponent<ParticleManager>();
    };
  };
  // Sparks grow with the blow's tier.
  static constexpr float kSparkScale[] = {0.8f, 1.0f, 1.2f, 1.35f, 1.5f, 1.7f};
  for (int kind = 0; kind < ObjectPoolingManager::kSparkKinds; ++kind) {
    const float scale = kSparkScale[kind];
    pools.HitParticle[static_cast<size_t>(kind)] = {"HitEffect" + std::to_string(kind),
                                                    {scale, scale, 1},
                                                    particle("fight/spark/" + std::to_string(kind), 140)};
  }
  pools.GachaParticle_Big = {"GachaParticleBig", engine::Vec3::One(), particle("gacha/particle_big", 400)};
  pools.GachaParticle_Medium = {"GachaParticleMedium", engine::Vec3::One(),
                                particle("gacha/particle_medium", 160)};
  pools.GachaParticle_Small = {"GachaParticleSmall", engine::Vec3::One(),
                               particle("gacha/particle_small", 90)};

  auto pickUp = [picture](std::string sprite, float size, int kind) {
    return [show = picture(std::move(sprite), size), kind](engine::Node& node) {
      show(node);
      auto& body = node.AddComponent<engine::Body2D>();  // before the flight, which steers after it
      body.gravityScale = 0.5f;
      auto& move = node.AddComponent<RewardSpawnMove>();
      move.rb = &body;
      move.kind = kind;
    };
  };
  pools.Exp = {"Exp", engine::Vec3::One(), pickUp("icon/exp", 56, RewardSpawnMove::kExp)};
  pools.Gold = {"Gold", engine::Vec3::One(), pickUp("icon/gold", 44, RewardSpawnMove::kGold)};
  pools.Gem = {"Gem", engine::Vec3::One(), pickUp("icon/gem", 44, RewardSpawnMove::kGem)};

  // The fighters stand at x -150 and 150 with their feet at y -80; the carriage takes the opponent's place.
  // Numbers start at the chest and rise about 130 units, staying clear of the bars above the heads.
  pools.PlayerDamageTextSpawnPos = {-150, 90, 0};
  pools.OpponentDamageTextSpawnPos = {150, 90, 0};
  pools.GoldenCarriageDamageTextSpawnPos = {150, 80, 0};
  pools.PlayerHitEffectSpawnPos = {
      {0, 110, 0}, {-140, 150, 0}, {-120, 100, 0}, {-160, 60, 0}, {-130, 190, 0}};
  pools.OpponentHitEffectSpawnPos = {{0, 110, 0}, {140, 150, 0}, {120, 100, 0}, {160, 60, 0}, {130, 190, 0}};
  pools.GoldenCarriageHitEffectSpawnPos = {{150, 60, 0}, {110, 90, 0}, {170, 40, 0}, {150, 120, 0}};
  pools.TrainingRewardSpawnPos = {150, 60, 0};
  pools.SpawnPos = pools.TrainingRewardSpawnPos;

  hud.DestiPos = {&hud.ExpSlider->node(), &hud.GoldText->node(), &hud.GemText->node()};
}

// The upgrade panel: seven rows, each with its texts, price and buy button (a tap buys once, a hold
// repeats), and the locks over the two super-critical rows.
void BuildUpgradePanel(engine::Node& root, engine::Node& canvas) {
  auto& upgrades = root.AddChild("UpgradeManager").AddComponent<UpgradeManager>();
  engine::Node& panel = canvas.AddChild("upgradePanel");
  upgrades.upgradePanel = &panel;
  auto text = [](engine::Node& parent, const char* name, float x, float y, float size) {
    engine::Node& node = parent.AddChild(name);
    node.localPosition = {x, y, 0};
    auto& label = node.AddComponent<engine::Text>();
    label.fontSize = size;
    node.AddComponent<LocalizationFontModifier>();
    return &label;
  };
  for (int row = 0; row < UpgradeManager::kRows; ++row) {
    engine::Node& node = panel.AddChild("upgradeFrames" + std::to_string(row));
    node.localPosition = {0, 420.0f - 130.0f * static_cast<float>(row), 0};
    auto& rowImage = node.AddComponent<engine::Image>("upgrade/row");
    rowImage.width = 680;
    rowImage.height = 120;
    auto& frame = node.AddComponent<UpgradeFrame>();
    frame.nameText = text(node, "nameText", -255, 30, 26);
    frame.nameText->alignment = engine::TextAlignment::Left;  // long names grow away from the level
    frame.levelText = text(node, "levelText", -300, 30, 22);
    frame.infoText = text(node, "infoText", -180, -5, 18);
    frame.infoText02 = text(node, "infoText02", -120, -30, 20);
    // Dark ink on the light card.
    for (engine::Text* label : {frame.nameText, frame.levelText, frame.infoText, frame.infoText02}) {
      label->color = kCardInk;
    }
    engine::Node& buy = node.AddChild("btnImage");
    buy.localPosition = {230, 0, 0};
    frame.btnImage = &buy.AddComponent<engine::Image>(upgrades.btnBlue);
    frame.btnImage->width = 190;
    frame.btnImage->height = 96;
    frame.btnText = text(buy, "btnText", 20, -15, 24);
    frame.upgradeText = text(buy, "upgradeText", 0, 20, 20);
    frame.costImg = &buy.AddChild("costImg");
    frame.costImg->localPosition = {-60, -15, 0};
    auto& costIcon = frame.costImg->AddComponent<engine::Image>(row == 5 ? "icon/gem" : "icon/gold");
    costIcon.width = 32;
    costIcon.height = 32;
    auto& button = buy.AddComponent<engine::Button>();
    upgrades.Listen(button.OnClick().Subscribe([&upgrades, row] { upgrades.UpgradeBtn(row); }));
    upgrades.Listen(button.OnPress().Subscribe([&upgrades, row] { upgrades.IsUpgradeBtnDownBtn(row); }));
    upgrades.Listen(button.OnRelease().Subscribe([&upgrades] { upgrades.IsUpgradeBtnUp(); }));
    upgrades.upgradeFrames[static_cast<size_t>(row)] = &frame;
  }
  for (int row : {5, 6}) {  // the locks lie over the super-critical rows
    engine::Node& lock = panel.AddChild("lockImage" + std::to_string(upgrades.lockImage.size()));
    lock.localPosition = {0, 420.0f - 130.0f * static_cast<float>(row), 0};
    auto& lockImage = lock.AddComponent<engine::Image>("upgrade/lock");
    lockImage.width = 680;
    lockImage.height = 120;
    // The condition on a dark plate along the row's lower line, clear of its name; the padlock takes the
    // buy button's place.
    engine::Node& plate = lock.AddChild("lockPlate");
    plate.localPosition = {-75, -22, 0};
    auto& plateImage = plate.AddComponent<engine::Image>("hud/plate");
    plateImage.width = 440;
    plateImage.height = 64;          // room for two lines in long languages
    lockImage.raycastTarget = true;  // a locked row cannot be bought through its lock
    upgrades.lockText.push_back(text(lock, "lockText", -75, -22, 20));
    upgrades.lockText.back()->maxWidth = 420;
    upgrades.lockText.back()->maxLines = 2;
    upgrades.lockImage.push_back(&lock);
  }
}

// The bottom menu, the full-screen panels by number (the opponent panel is number 3; the others are
// filled by their screens) and the quit confirmation.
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
  int shown = 0;  // the buttons sit side by side, whatever panels have none
  for (int i = 0; i < static_cast<int>(std::size(kPanelNames)); ++i) {
    // The achievements open from their own button, the shop from the gem counter's.
    if (kPanelNames[i] == nullptr || i == 7 || i == 5) {
      panels.BottomBtn.push_back(nullptr);
      continue;
    }
    engine::Node& node = menu.AddChild("BottomBtn" + std::to_string(i));
    node.localPosition = {-300.0f + 100.0f * static_cast<float>(shown++), 0, 0};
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
  panels.Listen(quit.cancel->OnClick().Subscribe([root = quit.root] { root->SetActive(false); }));
  panels.ExitGamePanel = quit.root;
}

void BuildOpponentPanel(OpponentManager& manager, engine::Node& canvas) {
  engine::Node& panel = canvas.AddChild("opponentPanel");
  panel.SetActive(false);
  manager.selectedTab = "opponent/tab_selected";
  manager.unselectedTab = "opponent/tab_unselected";

  engine::Node& profile = panel.AddChild("profileTab");
  profile.SetActive(false);
  manager.profileTab = &profile;
  engine::Node& page = panel.AddChild("opponentTab");
  manager.opponentTab = &page;

  auto image = [](engine::Node& node, const char* sprite, float width, float height) -> engine::Image& {
    auto& picture = node.AddComponent<engine::Image>(sprite);
    picture.width = width;
    picture.height = height;
    return picture;
  };
  auto label = [](engine::Node& parent, const char* name, float x, float y) -> engine::Text* {
    engine::Node& node = parent.AddChild(name);
    node.localPosition = {x, y, 0};
    auto* text = &node.AddComponent<engine::Text>();
    text->fontSize = 24;  // two lines of a row fit its 84 units
    return text;
  };

  // Stage tabs above the rows, the profile tab at their end; eight fit the new layout's stages.
  constexpr int kStageTabs = 8;
  for (int t = 0; t < kStageTabs; ++t) {
    engine::Node& tab = panel.AddChild("TapBtnOpponent" + std::to_string(t));
    tab.localPosition = {-315.0f + 70.0f * static_cast<float>(t), 470, 0};
    manager.TapBtnImage.push_back(&image(tab, "opponent/tab_unselected", 68, 60));
    manager.TapBtnText.push_back(label(tab, "text", 0, 0));
    manager.TapBtnText.back()->fontSize = 20;  // a stage's name inside a 68-unit tab, on two lines
    manager.TapBtnText.back()->maxWidth = 64;
    manager.TapBtnText.back()->maxLines = 2;
    manager.TapBtnOpponent.push_back(&tab);
    manager.Listen(
        tab.AddComponent<engine::Button>().OnClick().Subscribe([&manager, t] { manager.ChangeStage(t); }));
  }
  engine::Node& profileBtn = panel.AddChild("profileTabBtn");
  profileBtn.localPosition = {290, 470, 0};
  manager.profileTabImg = &image(profileBtn, "opponent/tab_unselected", 100, 60);
  manager.Listen(profileBtn.AddComponent<engine::Button>().OnClick().Subscribe(
      [&manager] { manager.SwitchToProfile(); }));

  for (int i = 0; i < OpponentManager::kRowsPerStage; ++i) {
    engine::Node& row = page.AddChild("opponentFrames" + std::to_string(i));
    row.localPosition = {0, 380.0f - 90.0f * static_cast<float>(i), 0};
    OpponentFrame::References refs;
    engine::Node& bg = row.AddChild("bgImage");
    refs.bgImage = &image(bg, "opponent/row", 680, 84);
    engine::Node& portrait = row.AddChild("opponentImage");
    portrait.localPosition = {-290, 0, 0};
    refs.opponentImage = &image(portrait, "", 76, 76);
    // The name from the portrait's edge to the button, the rewards under it beside their icons; every
    // label shrinks rather than run under its neighbours in a long language.
    refs.opponentNameText = label(row, "opponentNameText", -240, 18);
    refs.opponentNameText->maxWidth = 400;
    for (auto [name, x, sprite] :
         {std::tuple{"goldIcon", -225.0f, "icon/gold"}, std::tuple{"expIcon", -55.0f, "icon/exp"}}) {
      engine::Node& icon = row.AddChild(name);
      icon.localPosition = {x, -20, 0};
      image(icon, sprite, 28, 28);
    }
    refs.goldRewardText = label(row, "goldRewardText", -205, -20);
    refs.expRewardText = label(row, "expRewardText", -35, -20);
    refs.goldRewardText->maxWidth = refs.expRewardText->maxWidth = 140;
    for (engine::Text* text : {refs.opponentNameText, refs.goldRewardText, refs.expRewardText}) {
      text->color = kCardInk;
      text->alignment = engine::TextAlignment::Left;
    }
    engine::Node& btn = row.AddChild("btnImage");
    btn.localPosition = {250, 0, 0};
    refs.btnImage = &image(btn, "opponent/select_button", 150, 64);
    refs.selectedText = label(btn, "selectedText", 0, 0);
    manager.Listen(btn.AddComponent<engine::Button>().OnClick().Subscribe(
        [&manager, i] { manager.SelectOpponentBtn(i); }));
    engine::Node& lock = row.AddChild("lockFrame");
    image(lock, "opponent/lock", 680, 84).raycastTarget = true;
    refs.lockFrame = &lock;
    engine::Node& unlock = row.AddChild("unlockFrame");
    image(unlock, "opponent/unlock_marker", 60, 60);
    unlock.SetActive(false);
    refs.unlockFrame = &unlock;
    manager.opponentFrames[static_cast<size_t>(i)] = &row.AddComponent<OpponentFrame>(refs);
  }
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameContent& content) {
  engine::Node& root = scene.root();
  // The tuning numbers first: everything built after reads them.
  root.AddChild("BalancingTool").AddComponent<BalancingTool>().config = &content.balancing;
  // Every text the localization fills sits below this marker.
  engine::Node& holder = root.AddChild("GameHolder");
  engine::Node& testText = holder.AddChild("TestText");
  testText.AddComponent<engine::Text>("TEST");
  testText.localPosition = {0, 600, 0};

  // The fighters: each body has its animator and the flags its clips set. Positions in design units of
  // the 720 x 1280 canvas, from its centre, y up.
  engine::Node& arena = root.AddChild("Arena");
  // The background first, so everything of the arena draws over it; one ground per stage.
  auto& background = root.AddChild("BgManager").AddComponent<BgManager>();
  for (engine::Node* layer : {&arena.AddChild("BGForShakingSprite"), &arena.AddChild("BGSprite")}) {
    auto& image = layer->AddComponent<engine::Image>();
    image.width = 760;
    image.height = 1340;
    (layer->name() == "BGSprite" ? background.BGSprite : background.BGForShakingSprite) = &image;
  }
  for (int stage = 0; stage < 8; ++stage) {
    background.TrainingBG.push_back("bg/training/" + std::to_string(stage));
    background.FightBG.push_back("bg/fight/" + std::to_string(stage));
  }
  struct Fighter {
    engine::Animator* animator;
    AnimEventManager* flags;
  };
  auto fighter = [&arena](const char* name, float x,
                          std::shared_ptr<const engine::AnimatorController> graph) {
    engine::Node& body = arena.AddChild(name);
    body.SetTag(name);
    body.localPosition = {x, -80, 0};
    auto& animator = body.AddComponent<engine::Animator>(std::move(graph));
    auto& flags = body.AddComponent<AnimEventManager>();
    animator.SetEventReceiver([&flags](std::string_view event) { flags.OnAnimationEvent(event); });
    return Fighter{&animator, &flags};
  };
  const Fighter player = fighter("Player", -150, content.animations.player);
  const Fighter opponent = fighter("Opponent", 150, content.animations.opponent);

  engine::Node& canvas = holder.AddChild("Canvas");
  auto button = [&canvas](const char* name, float x, const char* sprite) -> engine::Button& {
    engine::Node& node = canvas.AddChild(name);
    node.localPosition = {x, -470, 0};  // clear of the bottom menu
    auto& image = node.AddComponent<engine::Image>(sprite);
    image.width = 300;
    image.height = 140;
    return node.AddComponent<engine::Button>();
  };
  // Each fight button carries a clear layer that darkens it while disabled and a bouncing hint the
  // tutorial points with.
  auto fightButton = [](ActionButton& action) {
    engine::Node& layer = action.node().AddChild("disableLayer");
    auto& layerImage = layer.AddComponent<engine::Image>("button/disable_layer");
    layerImage.width = 300;
    layerImage.height = 140;
    layerImage.color = engine::Color::Clear();
    action.disableLayer = &layerImage;
    engine::Node& hint = action.node().AddChild("animatedClickImage");
    hint.localPosition = {60, 60, 0};
    hint.AddComponent<engine::Image>("tutorial/pointer");
    hint.AddComponent<ImageBouncer>();
    hint.SetActive(false);
    action.animatedClickImage = &hint;
  };
  engine::Button& attackBtn = button("attackBtn", 170, "button/attack");
  engine::Button& parryBtn = button("parryBtn", -170, "button/parry");
  auto& attackButton = attackBtn.node().AddComponent<AttackButton>(attackBtn);
  auto& parryButton = parryBtn.node().AddComponent<ParryButton>(parryBtn);
  fightButton(attackButton);
  fightButton(parryButton);
  attackBtn.node().SetActive(false);  // shown once the remote settings are known
  // The wind-up warning, in the arena under the damage numbers: a burst beside the opponent's head, and
  // a hot halo round the parry button (the arena draws first, so it glows from behind the button),
  // both shown for exactly as long as the warning.
  engine::Node& exclamation = arena.AddChild("exclamationMark");
  engine::Node& burst = exclamation.AddChild("burst");
  burst.localPosition = {235, 250, 0};
  auto& burstImage = burst.AddComponent<engine::Image>("fight/exclamation");
  burstImage.width = burstImage.height = 96;
  engine::Node& halo = exclamation.AddChild("parryHalo");
  halo.localPosition = {-170, -470, 0};
  auto& haloImage = halo.AddComponent<engine::Image>("fight/press_halo");
  haloImage.width = 372;
  haloImage.height = 212;
  exclamation.SetActive(false);

  auto& items = root.AddChild("ItemManager").AddComponent<ItemManager>(content.items, &content.balancing);
  auto& stats = root.AddChild("PlayerData").AddComponent<PlayerData>();
  stats.playerFlags = player.flags;
  stats.opponentFlags = opponent.flags;
  // Blood splashes of a challenge, over the player's body.
  stats.BloodSprite = {"fight/blood/0", "fight/blood/1", "fight/blood/2"};
  static constexpr engine::Vec3 kBloodSpots[] = {{-30, 120, 0}, {10, 135, 0},  {-15, 90, 0}, {25, 80, 0},
                                                 {-40, 40, 0},  {0, 50, 0},    {35, 30, 0},  {-25, 0, 0},
                                                 {20, -10, 0},  {-35, -50, 0}, {5, -60, 0},  {30, -70, 0}};
  for (const engine::Vec3& position : kBloodSpots) {
    engine::Node& spot = player.animator->node().AddChild("blood");
    spot.localPosition = position;
    stats.PlayerBlood.push_back(&spot.AddComponent<engine::Image>());
    spot.SetActive(false);
  }

  // The roster before the game manager, whose start-up respawns the opponent from it.
  auto& roster = root.AddChild("OpponentData").AddComponent<OpponentData>();
  roster.EvilSkinColor = engine::Color::Bytes(150, 45, 45);
  roster.DemonicSkinColor = engine::Color::Bytes(105, 50, 140);
  roster.CursedSkinColor = engine::Color::Bytes(70, 125, 70);
  roster.InfernalSkinColor = engine::Color::Bytes(235, 95, 25);

  auto& opponentManager = root.AddChild("OpponentManager").AddComponent<OpponentManager>();
  opponentManager.OpponentAnim = opponent.animator;
  opponentManager.PlayerAnim = player.animator;
  opponentManager.OpponentAnimEventManager = opponent.flags;
  opponentManager.PlayerAnimEventManager = player.flags;
  opponentManager.exclamationMark = &exclamation;
  opponentManager.blockBtnBackground = parryBtn.node().GetComponent<engine::Image>();
  // The parry button keeps its full colour during a wind-up, ringed by its glow: bright says "press now",
  // where a darker tint read as disabled.
  opponentManager.blockBtnWindUpColor = engine::Color::White();
  BuildOpponentLooks(opponentManager, opponent.animator->node());

  auto& controller = root.AddChild("PlayerController").AddComponent<PlayerController>();
  controller.playerAnim = player.animator;
  controller.playerAnimEventManager = player.flags;
  controller.attackBtn = &attackButton;
  controller.parryBtn = &parryButton;
  BuildFeverAndGoldMode(root, canvas, arena, attackBtn.node(), player.animator->node(),
                        opponent.animator->node());
  UIManager& hud = BuildHud(root, canvas);
  hud.DefenseBtnObj = &parryBtn.node();  // no dodge button: a dodge comes from auto-touch only
  BuildUpgradePanel(root, canvas);
  BuildOpponentPanel(opponentManager, canvas);  // after the HUD, so the open panel covers it
  BuildMyInfoPanel(root, canvas);
  BuildItemPanel(items, canvas);
  GachaManager& gacha = BuildGachaPanel(root, canvas);
  BuildShopPanel(root, canvas, gacha);
  BuildAchievementPanel(root, canvas);
  BuildBoosterPanel(root, canvas);  // before the game manager, which refreshes the last-played date
  BuildPanels(root, canvas);
  AttachMenuButtons(canvas);
  BuildCallIcons(root, canvas);
  BuildChallengePanels(root, canvas);  // over the bottom menu
  BuildRateUsPanel(root, canvas);
  BuildDailyRewardPanel(root, canvas);
  root.AddChild("PremiumModeManager").AddComponent<PremiumModeManager>();
  AttachItemIndicators(items, canvas);
  BuildGachaResultPanel(gacha, canvas);    // over every panel: the shop buys through it too
  BuildEffects(root, arena, canvas, hud);  // the gacha bursts over the results
  BuildSignalCues(root, canvas);           // on the menu buttons and in the panels they open
  // Buttons of the HUD that their features' builders made late go under the full-screen panels, which
  // then cover them as they cover the rest of the HUD, for the eye and the pointer alike.
  size_t under = canvas.Find("upgradePanel")->SiblingIndex();
  for (const char* name : {"dailyRewardBtn", "achieveMenuBtn", "autoTouchRoot"}) {
    if (engine::Node* late = canvas.Find(name); late != nullptr && late->parent() == &canvas)
      late->SetSiblingIndex(under++);
  }

  // Last of the fight: its start-up reloads both fighters.
  auto& gameManager = root.AddChild("GameManager").AddComponent<GameManager>();
  content.sceneDefaults.Apply(gameManager);
  gameManager.TestText = testText.GetComponent<engine::Text>();

  root.AddChild("LanguageManager").AddComponent<LanguageManager>(content.languageTable);

  // Sound: one channel per kind of sound, so that different kinds overlap and one kind cuts itself.
  auto& audio = root.AddChild("AudioManager").AddComponent<AudioManager>();
  engine::Node& channels = audio.node();
  auto channel = [&channels](const char* name) {
    return &channels.AddChild(name).AddComponent<engine::AudioSource>();
  };
  audio.BGMSource = channel("BGMSource");
  audio.EfxSound = channel("EfxSound");
  audio.RewardSource = channel("RewardSource");
  audio.ExpGemRewardSource = channel("ExpGemRewardSource");
  audio.PanelSource = channel("PanelSource");
  audio.MessageSource = channel("MessageSource");
  audio.GachaEfxSource = channel("GachaEfxSource");
  audio.OpponentRewardEfxSource = channel("OpponentRewardEfxSource");
  audio.PlayerEfxSource = channel("PlayerEfxSource");
  audio.OpponentEfxSource = channel("OpponentEfxSource");

  // The toast sits on the arena's floor between the fighters' feet and the fight buttons, where it
  // covers no bar, name or number of the fight.
  auto& messages = root.AddChild("MessageManager").AddComponent<MessageManager>();
  engine::Node& toast = canvas.AddChild("Message");
  toast.localPosition = {0, -225, 0};
  auto& toastImage = toast.AddComponent<engine::Image>("hud/toast");
  toastImage.width = 620;
  toastImage.height = 90;
  engine::Node& toastText = toast.AddChild("MessageText");
  messages.MessageText = &toastText.AddComponent<engine::Text>();
  messages.MessageText->fontSize = 34;
  messages.MessageText->maxWidth = 590;
  toastText.AddComponent<LocalizationFontModifier>();
  messages.Message = &toast;
  // The view the desktop shell draws the arena from; shaking moves it, never the fighters.
  auto& shake = root.AddChild("CameraShake").AddComponent<CameraShake>();
  shake.camera = &root.AddChild("MainCamera");
  shake.unitSize = kArenaUnit;
  // Last, so its pop-up covers everything of the canvas.
  BuildAccountLinking(root, canvas);
  // After every other start-up: the panel manager's closes all panels, which would wake the opponent.
  BuildTutorial(root, canvas, attackButton, parryButton, *opponent.flags);
}

}  // namespace game
