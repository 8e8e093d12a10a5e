/*
 * Lays out the two-tab window and stores pointers to the parts in AchieveManager and
 * DailyMissionManager, which work on them afterwards. The managers are created before the nodes,
 * because the tab builders read sprite names, name keys, chest weights and gem amounts from them.
 * Presses are subscribed through each manager's Listen, and the handlers of rows and chests carry
 * an index to say which one was pressed. The handlers hold the managers by reference, so the
 * managers have to live as long as the subscriptions do.
 */
#include "game/scenes/achievement_panel.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/achieve_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/scenes/scene_parts.h"

namespace game {
namespace {

using scene_parts::ButtonOn;
using scene_parts::kCardInk;
using scene_parts::KeyLabel;
using scene_parts::Label;
using scene_parts::Picture;

// The mission tab's rows: the three gem missions' rows (never shown) and six below the bar.
constexpr int kMissionRows = 9;

// A row has two numbers: its index i, which ties it to achieveFrames, nameIDs and
// GetAchieveRewardBtn, and its place, which only decides how far down it is drawn.
void BuildAchievementsTab(AchieveManager& manager, engine::Node& tab) {
  int place = 0;  // the rewarded-video row is never shown: the rows below it move up into its place
  for (int i = 0; i < AchieveManager::kRows; ++i) {
    const bool shown = i != AchieveManager::kAdsRow;
    engine::Image& card = Picture(tab, "achieveFrames" + std::to_string(i), 0,
                                  370.0f - 120.0f * static_cast<float>(place), "hud/dialog", 660, 110);
    engine::Node& row = card.node();
    // The hidden row uses up no place, so it has the same y as the row built after it. With seven
    // rows, the six shown ones run from 370 down to 370 - 120 * 5 = -230.
    if (shown) ++place;
    row.SetActive(shown);
    // A reference into the manager's own array, so the pointers set below are stored there at once
    // and need no copy at the end.
    AchieveFrame& frame = manager.achieveFrames[static_cast<size_t>(i)];
    frame.root = &row;
    frame.nameText =
        &KeyLabel(row, "nameText", -300, 28, 24, manager.nameIDs[static_cast<size_t>(i)], kCardInk);
    frame.nameText->alignment = engine::TextAlignment::Left;
    frame.infoText = &Label(row, "infoText", -300, -16, 24, kCardInk, engine::TextAlignment::Left);
    // Text starting at -300 wraps at 120, clear of the button, whose left edge is at 230 - 85 =
    // 145.
    frame.infoText->maxWidth = 420;
    frame.infoText->maxLines = 2;
    engine::Button& button = ButtonOn(row, "btnImage", 230, 0, manager.OffSprite, 170, 80);
    frame.button = &button;
    frame.buttonImage = button.node().GetComponent<engine::Image>();
    Picture(button.node(), "gemIcon", -45, 0, "icon/gem", 36, 36);
    frame.btnText = &Label(button.node(), "btnText", 20, 0, 26);
    // The row number is captured by value; by reference, the handlers would read the loop variable
    // after the loop has ended.
    manager.Listen(button.OnClick().Subscribe([&manager, i] { manager.GetAchieveRewardBtn(i); }));
  }
}

// Builds the points' bar, the chests along it and the mission rows. The chests need kChests
// entries in both milestoneFillWeights and milestoneGemRewards. The rows are appended to
// missionGameobjects, so a row's index matches its position there only if the list is empty on
// entry.
void BuildMissionsTab(DailyMissionManager& missions, engine::Node& tab) {
  // The points' bar with its chests standing where their share of the bar ends.
  constexpr float kBarWidth = 560, kBarY = 340;
  // The track is 8 units wider and higher than the fill, which leaves a rim of 4 on each side.
  Picture(tab, "xpFillTrack", 0, kBarY, "hud/bar_track", kBarWidth + 8, 32);
  missions.xpFillBar = &Picture(tab, "xpFillBar", 0, kBarY, "hud/exp_fill", kBarWidth, 24);
  missions.xpFillBar->fillMethod = engine::FillMethod::Horizontal;
  missions.xpText = &Label(tab, "xpText", 0, kBarY, 22);
  float share = 0;
  for (size_t i = 0; i < DailyMissionManager::kChests; ++i) {
    // A running sum: a weight is the stretch of bar between a chest and the one before it. Weights
    // of 0.25 and 0.25 would put the first two chests at -280 + 560 * 0.25 = -140 and at 0. The
    // min below keeps a sum above 1 from placing a chest beyond the bar's right end at 280.
    share += missions.milestoneFillWeights[i];
    const float x = -kBarWidth / 2 + kBarWidth * std::min(share, 1.0f);
    engine::Button& chest =
        ButtonOn(tab, "rewardChests" + std::to_string(i), x, kBarY + 60, missions.closedChestSprite, 64, 64);
    ChestData& data = missions.rewardChests[i];
    data.chestButton = &chest;
    data.chestImage = chest.node().GetComponent<engine::Image>();
    data.redDotNotification = &Picture(chest.node(), "redDot", 24, 24, "hud/call_icon", 20, 20).node();
    data.redDotNotification->SetActive(false);
    // Above the chest: below it the number would sit on the bar.
    Label(chest.node(), "gems", 0, 44, 22).text = std::to_string(missions.milestoneGemRewards[i]);
    const int index = static_cast<int>(i);
    missions.Listen(chest.OnClick().Subscribe([&missions, index] { missions.ClaimChestReward(index); }));
  }

  for (int i = 0; i < kMissionRows; ++i) {
    // The gem missions' rows sit under the first shown ones; they stay hidden.
    const int place = i < static_cast<int>(DailyMissionManager::kHiddenRows)
                          ? i
                          : i - static_cast<int>(DailyMissionManager::kHiddenRows);
    // With three hidden rows, row 3 gets y 220 and row 8 gets 220 - 115 * 5 = -355. Rows 0 to 2
    // lie exactly under rows 3 to 5, so the two groups would overlap if the first were switched
    // on.
    engine::Image& card = Picture(tab, "missionGameobjects" + std::to_string(i), 0,
                                  220.0f - 115.0f * static_cast<float>(place), "hud/dialog", 660, 104);
    engine::Node& row = card.node();
    DailyMissionFrame frame;
    frame.root = &row;
    frame.infoText = &Label(row, "infoText", -305, 24, 22, kCardInk, engine::TextAlignment::Left);
    frame.infoText->maxWidth = 400;
    frame.infoText->maxLines = 2;
    Picture(row, "progressTrack", -110, -22, "hud/bar_track", 388, 26);
    frame.progressImage = &Picture(row, "progressImage", -110, -22, "hud/exp_fill", 380, 18);
    frame.progressImage->fillMethod = engine::FillMethod::Horizontal;
    frame.progressText = &Label(row, "progressText", -110, -22, 20);
    // Icon and amount hang under one node, so the reward can be switched on or off as a whole
    // through mainRewardRoot.
    engine::Node& reward = row.AddChild("mainRewardRoot");
    reward.localPosition = {140, 0, 0};
    frame.mainRewardRoot = &reward;
    frame.rewardImage = &Picture(reward, "rewardImage", 0, 14, missions.xpSprite, 40, 40);
    frame.rewardText = &Label(reward, "rewardText", 0, -24, 22, kCardInk);
    engine::Button& claim = ButtonOn(row, "claimButton", 260, 0, missions.ButtonOffSprite, 120, 70);
    frame.claimButton = &claim;
    frame.claimButtonImage = claim.node().GetComponent<engine::Image>();
    frame.buttonClaimText = &Label(claim.node(), "buttonClaimText", 0, 0, 24);
    frame.completedTick = &Picture(row, "completedTick", 320, 30, "option/yes", 40, 40).node();
    frame.completedTick->SetActive(false);
    const size_t index = static_cast<size_t>(i);
    // The handler keeps the index, not the frame's address: frame is a local of this loop pass.
    missions.Listen(claim.OnClick().Subscribe([&missions, index] { missions.ClaimMissionReward(index); }));
    row.SetActive(false);  // shown once the day's set is drawn
    // Stores a copy of the collected pointers, so a field set on frame after this line would not
    // reach the manager.
    missions.missionGameobjects.push_back(frame);
  }
}

}  // namespace

void BuildAchievementPanel(engine::Node& root, engine::Node& canvas) {
  engine::Image& card = Picture(canvas, "achievementPanel", 0, 0, "hud/panel", 704, 1040);
  engine::Node& panel = card.node();
  auto& manager = root.AddChild("AchieveManager").AddComponent<AchieveManager>();
  auto& missions = root.AddChild("DailyMissionManager").AddComponent<DailyMissionManager>();
  manager.AchievePanel = &panel;

  // The selected look here and the unselected one on the other tab have to agree with which tab is
  // left active below, where the missions tab is switched off.
  engine::Button& achievementsTabBtn =
      ButtonOn(panel, "achievementsTabBtn", -200, 470, manager.tabSelected, 260, 70);
  Picture(achievementsTabBtn.node(), "icon", 0, 0, "menu/achievementPanel", 50, 50);
  manager.achievementsTabBtn = achievementsTabBtn.node().GetComponent<engine::Image>();
  manager.Listen(achievementsTabBtn.OnClick().Subscribe([&manager] { manager.SwitchToAchievementsTab(); }));
  engine::Button& missionsTabBtn =
      ButtonOn(panel, "dailyMissionsTabBtn", 80, 470, manager.tabUnselected, 260, 70);
  Picture(missionsTabBtn.node(), "icon", 0, 0, "menu/dailyMissions", 50, 50);
  manager.dailyMissionsTabBtn = missionsTabBtn.node().GetComponent<engine::Image>();
  manager.Listen(missionsTabBtn.OnClick().Subscribe([&manager] { manager.SwitchToDailyMissionsTab(); }));
  // The missions' own dot sits on their tab.
  missions.callIcon = &Picture(missionsTabBtn.node(), "callIcon", 118, 24, "hud/call_icon", 22, 22).node();
  missions.callIcon->SetActive(false);

  engine::Button& close = ButtonOn(panel, "achieveCloseBtn", 300, 470, "option/no", 60, 60);
  manager.closeButton = &close.node();
  manager.Listen(close.OnClick().Subscribe([&manager] { manager.UpdateAchievePanelOnOff(false); }));

  engine::Node& achievements = panel.AddChild("achievementsTab");
  manager.achievementsTab = &achievements;
  BuildAchievementsTab(manager, achievements);
  engine::Node& dailyMissions = panel.AddChild("dailyMissionsTab");
  manager.dailyMissionsTab = &dailyMissions;
  BuildMissionsTab(missions, dailyMissions);
  dailyMissions.SetActive(false);
  missions.rewardAnchorFallback = &dailyMissions;

  // The window's button at the left edge, under the calendar's.
  engine::Button& menu = ButtonOn(canvas, "achieveMenuBtn", -310, 290, "button/blue", 80, 80);
  // BuildCallIcons looks this button up by the name achieveMenuBtn to put a dot on it, so a rename
  // has to be made there too, or the dot is left out.
  Picture(menu.node(), "icon", 0, 0, "menu/achievementPanel", 56, 56);
  manager.menuButton = &menu.node();
  // PanelOpen is asked at the moment of the press, so the same button opens a closed window and
  // closes an open one.
  manager.Listen(
      menu.OnClick().Subscribe([&manager] { manager.UpdateAchievePanelOnOff(!manager.PanelOpen()); }));
}

}  // namespace game
