#include "game/scenes/daily_reward_panel.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/u_time_fun.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"
#include "game/rewards/daily_reward_manager.h"
#include "game/scenes/modal_cover.h"

namespace game {
namespace {

constexpr int kRows = 7;
const engine::Color kInk = engine::Color::Bytes(70, 45, 30);

// Returns the text, not its node, so callers can store its address or go on through node() to add
// a component beside it.
engine::Text& Label(engine::Node& parent, const std::string& name, float x, float y, float size) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = kInk;
  node.AddComponent<LocalizationFontModifier>();
  return text;
}

// Makes a new child for the picture and returns that child, so further children can be placed
// relative to it.
engine::Node& Picture(engine::Node& parent, const std::string& name, float x, float y, const char* sprite,
                      float width, float height) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& image = node.AddComponent<engine::Image>(sprite);
  image.width = width;
  image.height = height;
  return node;
}

}  // namespace

void BuildDailyRewardPanel(engine::Node& root, engine::Node& canvas) {
  root.AddChild("UTimeFun").AddComponent<UTimeFun>();
  auto& manager = root.AddChild("DailyRewardManager").AddComponent<DailyRewardManager>();

  // The calendar's button sits at the left edge, under the buff badges.
  engine::Node& menu = Picture(canvas, "dailyRewardBtn", -310, 380, "button/blue", 80, 80);
  Picture(menu, "icon", 0, 0, "icon/chest", 56, 56);
  // The red dot of the other menu buttons, while today's reward waits.
  manager.callIcon = &Picture(menu, "CallIconDailyReward", 28, 28, "hud/call_icon", 24, 24);
  manager.menuButton = &menu;
  manager.Listen(menu.AddComponent<engine::Button>().OnClick().Subscribe(
      [&manager] { manager.DailyRewardPanelOnOff(); }));

  engine::Node& panel = Picture(canvas, "DailyRewardPanel", 0, 20, "hud/panel", 660, 1000);
  AddModalCover(panel);  // over the fight: taps beside the card must not reach its buttons
  manager.DailyRewardPanel = &panel;
  manager.NameText = &Label(panel, "NameText", 0, 430, 40);
  manager.NameText->maxWidth = 440;  // clear of the close button in the corner
  manager.NameText->maxLines = 2;

  // Seven rows, top to bottom: the day, the gems it pays, and the tick once it is paid.
  for (int i = 0; i < kRows; ++i) {
    engine::Node& row = Picture(panel, "dailyRewardFrames" + std::to_string(i), 0,
                                330.0f - 100.0f * static_cast<float>(i), "hud/dialog", 560, 86);
    DailyRewardFrame frame;
    frame.background = row.GetComponent<engine::Image>();
    frame.dayText = &Label(row, "dayText", -190, 0, 28);
    Picture(row, "gemIcon", 40, 0, "icon/gem", 44, 44);
    frame.rewardText = &Label(row, "rewardText", 130, 0, 30);
    frame.checkImgObj = &Picture(row, "checkImg", 230, 0, "option/yes", 56, 56);
    manager.dailyRewardFrames.push_back(frame);
  }

  engine::Node& claim = Picture(panel, "claimBtn", 0, -400, "button/yellow", 260, 90);
  Label(claim, "text", 0, 0, 32).node().AddComponent<LocalizedTextView>("claim");
  manager.claimBtn = &claim;
  manager.Listen(
      claim.AddComponent<engine::Button>().OnClick().Subscribe([&manager] { manager.GetRewardBtn(); }));

  // The doubled claim after a video is not offered; its button stays hidden.
  engine::Node& claimAds = Picture(panel, "claimAdsBtn", 200, -400, "button/blue", 160, 90);
  Label(claimAds, "text", 0, 0, 26).node().AddComponent<LocalizedTextView>("one_more_reward");
  claimAds.SetActive(false);
  manager.claimAdsBtn = &claimAds;

  engine::Node& close = Picture(panel, "dailyRewardCloseBtn", 290, 460, "button/close", 72, 72);
  manager.Listen(close.AddComponent<engine::Button>().OnClick().Subscribe(
      [&manager] { manager.DailyRewardPanelOnOff(); }));
  panel.SetActive(false);
}

}  // namespace game
