/*
 * Creates AdsManager and AdsBuffManager and builds the nodes they work with: the auto-touch switch
 * and the panel of booster rows. Nodes are sized, given a first look and stored in the managers'
 * fields; no click is subscribed here, so the buttons are handed over purely as pointers. A
 * booster's icon, name key, info key and references share one row index. The order of creation
 * sets what covers what, so the switch has to join the canvas before the panel.
 */
#include "game/scenes/booster_panel.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads_buff_manager.h"
#include "game/ads/ads_manager.h"
#include "game/ads/attribution_events.h"
#include "game/presentation/localization_font_modifier.h"

namespace game {
namespace {

// Dark ink for light surfaces; the title and the texts on the dark row plates replace it with a
// light colour.
constexpr engine::Color kCardInk = engine::Color::Bytes(70, 45, 30);

// Adds a dark label that wraps at maxWidth and leaves its text unset. The returned reference lets
// the caller still change colour and line limit.
engine::Text& Label(engine::Node& parent, const std::string& name, float x, float y, float size,
                    float maxWidth) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = kCardInk;
  text.maxWidth = maxWidth;
  node.AddComponent<LocalizationFontModifier>();
  return text;
}

}  // namespace

void BuildBoosterPanel(engine::Node& root, engine::Node& canvas) {
  auto& ads = root.AddChild("AdsManager").AddComponent<AdsManager>();
  // No banner is ever shown: the area is there only to be hidden.
  engine::Node& banner = canvas.AddChild("bannerBackground");
  banner.localPosition = {0, -610, 0};
  ads.bannerBackground = &banner;
  ads.thirtiethVideoToken = AttributionEvents::Get().thirtiethVideo;

  auto& buffs = root.AddChild("AdsBuffManager").AddComponent<AdsBuffManager>();
  // The in-fight switch, above the fight buttons between the two; before the panel, which covers it.
  engine::Node& autoRoot = canvas.AddChild("autoTouchRoot");
  autoRoot.localPosition = {0, -360, 0};
  // Image and button share this node, while the fill, the text and the lock are its children and
  // so move with it.
  engine::Node& autoButton = autoRoot.AddChild("autoTouchBtn");
  buffs.autoTouchImage = &autoButton.AddComponent<engine::Image>("button/white");
  buffs.autoTouchImage->width = 120;
  buffs.autoTouchImage->height = 70;
  buffs.autoTouchBtn = &autoButton.AddComponent<engine::Button>();
  engine::Node& fill = autoButton.AddChild("autoTouchFill");
  // The fill is 8 high, so at y -30 it covers -34 to -26, just inside the button's lower edge at
  // -35.
  fill.localPosition = {0, -30, 0};
  buffs.autoTouchFillImage = &fill.AddComponent<engine::Image>("hud/badge_fill");
  buffs.autoTouchFillImage->width = 110;
  buffs.autoTouchFillImage->height = 8;
  buffs.autoTouchFillImage->fillMethod = engine::FillMethod::Horizontal;
  engine::Node& autoText = autoButton.AddChild("autoTouchText");
  auto& autoLabel = autoText.AddComponent<engine::Text>("AUTO");
  autoLabel.fontSize = 26;
  autoLabel.color = kCardInk;
  engine::Node& lock = autoButton.AddChild("autoTouchLock");
  // Only the width is set; the height stays at whatever the Image component starts with.
  lock.AddComponent<engine::Image>("hud/lock").width = 60;
  lock.SetActive(false);
  buffs.autoTouchLock = &lock;
  buffs.autoTouchRoot = &autoRoot;

  // The panel lies on the same card as every other panel; the panel manager takes it as number 8.
  engine::Node& panel = canvas.AddChild("boosterPanel");
  buffs.boosterPanel = &panel;
  auto& card = panel.AddComponent<engine::Image>("hud/panel");
  card.width = 704;
  card.height = 1040;
  buffs.titleText = &Label(panel, "boosterTitle", 0, 450, 44, 600);
  buffs.titleText->color = engine::Color::White();

  // Sized by kRows: one icon too many does not compile, but one too few leaves a null pointer that
  // the loop below would hand to the Image.
  static constexpr const char* kIcons[AdsBuffManager::kRows] = {"icon/gem", "button/attack", "icon/buff_x2",
                                                                "icon/buff_gold_exp"};
  // Matched to kIcons by position: row 1 joins the attack icon, the "boosters" name and the
  // auto-touch info. Moving a row means moving its entry in all three lists.
  buffs.rowNameIDs = {"gem", "boosters", "x2_ability_5minutes", "5min_exp_gold_x_2_obtained"};
  buffs.rowInfoIDs = {"", "5min_auto_touch_obtained", "", ""};
  for (int i = 0; i < AdsBuffManager::kRows; ++i) {
    engine::Node& row = panel.AddChild("boosterRow" + std::to_string(i));
    // Plates 170 high at steps of 190 leave gaps of 20; four rows sit at 270, 80, -110 and -300.
    row.localPosition = {0, 270.0f - 190.0f * static_cast<float>(i), 0};
    auto& plate = row.AddComponent<engine::Image>("hud/plate");
    plate.width = 640;
    plate.height = 170;
    engine::Node& icon = row.AddChild("icon");
    icon.localPosition = {-250, 0, 0};
    auto& iconImage = icon.AddComponent<engine::Image>(kIcons[i]);
    iconImage.width = iconImage.height = 100;
    AdsBuffManager::Row& refs = buffs.rows[static_cast<size_t>(i)];
    // Light ink on the dark row plates.
    refs.nameText = &Label(row, "nameText", -40, 36, 26, 300);
    refs.nameText->color = engine::Color::White();
    refs.nameText->maxLines = 3;
    // A block 300 wide centred on -40 spans -190 to 110, which leaves 10 units to the icon's edge
    // at -200 and to the button's edge at 120.
    refs.infoText = &Label(row, "infoText", -40, -36, 22, 300);
    refs.infoText->maxLines = 2;
    refs.infoText->color = engine::Color::Bytes(230, 220, 200);
    engine::Node& button = row.AddChild("boosterBtn" + std::to_string(i));
    button.localPosition = {210, 0, 0};
    refs.buttonImage = &button.AddComponent<engine::Image>(buffs.onBtnSprite);
    refs.buttonImage->width = 180;
    refs.buttonImage->height = 110;
    refs.button = &button.AddComponent<engine::Button>();
    refs.buttonText = &Label(button, "btnText", 0, 0, 24, 170);
    engine::Node& video = button.AddChild("videoIcon");
    // The 44-unit icon spans -92 to -48 across and 18 to 62 up, so it sticks out slightly over the
    // button's top left corner at (-90, 55).
    video.localPosition = {-70, 40, 0};
    auto& videoImage = video.AddComponent<engine::Image>("icon/video");
    videoImage.width = videoImage.height = 44;
    video.SetActive(false);
    refs.videoIcon = &video;
  }
}

}  // namespace game
