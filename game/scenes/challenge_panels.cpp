/*
 * Builds the duel's three pieces of interface, the preparation panel, the countdown and the result
 * pop-up, around one ChallengeManager. Small helpers make the pictures, labels and buttons, and
 * the builders store the results in the manager's fields or in the ChallengeResultPanel component.
 * Presses run back into the manager through subscriptions it is given with Listen. The handlers
 * capture the manager by reference, so it has to outlive them. The panel, the countdown bar and
 * the pop-up are switched off once built, and the HUD's challenge button is wired last.
 */
#include "game/scenes/challenge_panels.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/attribution_events.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/challenge_result_panel.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"
#include "game/scenes/modal_cover.h"

namespace game {
namespace {

// The colour of labels written on the light cards.
constexpr engine::Color kCardInk = engine::Color::Bytes(70, 45, 30);

// Puts the image on the given node itself and adds no child, so a caller that wants a separate
// node has to create it first.
engine::Image& Picture(engine::Node& node, const char* sprite, float width, float height) {
  auto& image = node.AddComponent<engine::Image>(sprite);
  image.width = width;
  image.height = height;
  return image;
}

// Returns a pointer because the result mostly goes straight into a manager field. The text stays
// unset unless the caller fills it in.
engine::Text* Label(engine::Node& parent, const char* name, float x, float y, float size,
                    engine::Color color = kCardInk) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = color;
  node.AddComponent<LocalizationFontModifier>();
  return &text;
}

// A square picture on a child node of its own. It returns the node rather than the image, which
// suits callers that switch the icon on and off.
engine::Node& Icon(engine::Node& parent, const char* name, float x, float y, const char* sprite, float size) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  Picture(node, sprite, size, size);
  return node;
}

// A button of `sprite` whose click runs `onClick` on the manager.
template <typename Fn>
engine::Node& PanelButton(ChallengeManager& manager, engine::Node& parent, const char* name, float x, float y,
                          const char* sprite, float width, float height, Fn onClick) {
  // The node always gets both an Image and a Button, which is why callers can fetch either with
  // GetComponent afterwards. The subscription goes to the manager's Listen, also for buttons that
  // sit on the result pop-up.
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  Picture(node, sprite, width, height);
  manager.Listen(node.AddComponent<engine::Button>().OnClick().Subscribe(std::move(onClick)));
  return node;
}

// The preparation panel: the rung's opponent with the arrows to browse, the three difficulty tabs with
// their "completed" marks, the rewards, and the fight button.
void BuildPreparationPanel(ChallengeManager& manager, engine::Node& canvas) {
  engine::Node& panel = canvas.AddChild("ChallengePanel");
  Picture(panel, "hud/panel", 704, 1040);
  AddModalCover(panel);  // over the fight: a tap beside the card must not attack
  manager.ChallengePanel = &panel;

  engine::Node& bg = panel.AddChild("BgImage");
  bg.localPosition = {0, 280, 0};
  manager.BgImage = &Picture(bg, "hud/dialog", 520, 380);
  engine::Node& portrait = panel.AddChild("OpponentImage");
  portrait.localPosition = {0, 300, 0};
  manager.OpponentImage = &Picture(portrait, "", 240, 240);
  manager.ChallengeOpponentNameText = Label(panel, "ChallengeOpponentNameText", 0, 130, 36);

  // The argument is the direction of browsing, not an opponent's number: 0 for the left arrow and
  // 1 for the right one.
  manager.PreBtnObj = &PanelButton(manager, panel, "PreBtnObj", -300, 300, "button/blue", 80, 100,
                                   [&manager] { manager.ChangeChallengeOpponent(0); });
  Label(*manager.PreBtnObj, "text", 0, 0, 44, engine::Color::White())->text = "<";
  manager.NextBtnObj = &PanelButton(manager, panel, "NextBtnObj", 300, 300, "button/blue", 80, 100,
                                    [&manager] { manager.ChangeChallengeOpponent(1); });
  Label(*manager.NextBtnObj, "text", 0, 0, 44, engine::Color::White())->text = ">";

  manager.SelectedRankSprite = "opponent/tab_selected";
  manager.NotSelectedRankSprite = "opponent/tab_unselected";
  // Has to be filled before the loop, which reads one entry per rank for the tab icons. Raising
  // kRanks therefore needs another sprite here.
  manager.RankSprites = {"challenge/rank/0", "challenge/rank/1", "challenge/rank/2"};
  for (int rank = 0; rank < ChallengeManager::kRanks; ++rank) {
    const std::string name = "challangeRankPanels" + std::to_string(rank);
    // The three tabs stand at -200, 0 and 200; at 180 wide they leave gaps of 20. The handler
    // copies rank, so each tab passes its own number to ChangeRank.
    engine::Node& tab =
        PanelButton(manager, panel, name.c_str(), -200.0f + 200.0f * static_cast<float>(rank), 30,
                    "opponent/tab_unselected", 180, 80, [&manager, rank] { manager.ChangeRank(rank); });
    // Images and "completed" marks are appended in rank order, so a position in either list equals
    // the rank, provided both lists are empty when this runs.
    manager.challangeRankPanels.push_back(tab.GetComponent<engine::Image>());
    Icon(tab, "rankIcon", 0, 0, manager.RankSprites[static_cast<size_t>(rank)].c_str(), 60);
    // A child of the tab, so it moves with it. It is switched off below, and the manager receives
    // the node itself to switch it on.
    engine::Node& done = Icon(tab, "challengeRankCompletedPanels", 60, 25, "opponent/unlock_marker", 40);
    done.SetActive(false);
    manager.challengeRankCompletedPanels.push_back(&done);
  }

  manager.RewardInfoText = Label(panel, "RewardInfoText", 0, -60, 30);
  Icon(panel, "goldIcon", -250, -125, "icon/gold", 44);
  manager.GoldRewardText = Label(panel, "GoldRewardText", -170, -125, 28);
  Icon(panel, "expIcon", -50, -125, "icon/exp", 44);
  manager.ExpRewardText = Label(panel, "ExpRewardText", 30, -125, 28);
  Icon(panel, "gemIcon", 160, -125, "icon/gem", 44);
  manager.GemRewardText = Label(panel, "GemRewardText", 230, -125, 28);

  // The label is shifted 30 to the right to make room for the rank picture, which spans -142 to
  // -78 on the left of the button.
  engine::Node& fight = PanelButton(manager, panel, "FightBtn", 0, -250, "button/fight", 340, 110,
                                    [&manager] { manager.ChallengeStartBtn(); });
  manager.FightBtnText = Label(fight, "FightBtnText", 30, 0, 38, engine::Color::White());
  manager.ButtonRankImage = &Picture(fight.AddChild("ButtonRankImage"), "challenge/rank/0", 64, 64);
  // Picture returns the image, not the node, so the position is set by going back through node().
  manager.ButtonRankImage->node().localPosition = {-110, 0, 0};
  manager.ChallengeInfoText = Label(panel, "ChallengeInfoText", 0, -345, 22);

  // Closing uses the same toggle that the HUD's challenge button calls, so there is one path for
  // both opening and closing.
  PanelButton(manager, panel, "ChallengeCloseBtn", 310, 480, "button/close", 70, 70,
              [&manager] { manager.ChallengePanelOnOff(); });
  panel.SetActive(false);
}

// The duel's HUD: the countdown bar under the challenge button and the "ready / fight" call.
void BuildCountdown(ChallengeManager& manager, engine::Node& canvas) {
  // The bar node has no picture of its own; it groups track, fill and text so that the countdown
  // can be switched on and off through ChallengeTimeSliderObj alone.
  engine::Node& bar = canvas.AddChild("ChallengeTimeSliderObj");
  bar.localPosition = {0, 400, 0};
  engine::Node& track = bar.AddChild("ChallengeTimeSliderTrack");
  Picture(track, "hud/bar_track", 408, 32);
  engine::Node& fill = bar.AddChild("ChallengeTimeSlider");
  // The fill is 400 by 24 inside a track of 408 by 32, which leaves a rim of 4. Its image fills
  // horizontally and shares the node with the Slider added next.
  Picture(fill, "hud/bar_fill", 400, 24).fillMethod = engine::FillMethod::Horizontal;
  manager.ChallengeTimeSlider = &fill.AddComponent<engine::Slider>();
  manager.ChallengeTimeSliderText = Label(bar, "ChallengeTimeSliderText", 0, 0, 20, engine::Color::White());
  manager.ChallengeTimeSliderObj = &bar;
  bar.SetActive(false);

  // Hangs on the canvas, not on the bar, so the call can be seen while the bar is switched off.
  manager.ChallengeReadyFightText =
      Label(canvas, "ChallengeReadyFightText", 0, 150, 88, engine::Color::Bytes(255, 220, 80));
}

// The result pop-up: the title and info lines both pages share, the victory page (stage, EXP and gold
// rows, claim) and the failure page (continue).
void BuildResultPanel(ChallengeManager& manager, engine::Node& canvas) {
  engine::Node& popup = canvas.AddChild("ChallengeResultPanel");
  popup.localPosition = {0, 60, 0};
  Picture(popup, "hud/dialog", 600, 600);
  auto& result = popup.AddComponent<ChallengeResultPanel>();
  // Two manager fields differ only in the case of their first letter: challengeResultPanel is the
  // component holding the pages' references, and ChallengeResultPanel is the pop-up's node.
  manager.challengeResultPanel = &result;
  manager.ChallengeResultPanel = &popup;
  manager.ChallengeResultText = Label(popup, "ChallengeResultText", 0, 220, 56);
  manager.ChallengeRewradInfoText = Label(popup, "ChallengeRewradInfoText", 0, 70, 26);

  // The parts below are children of the page, so switching victoryPanel also switches the rewards
  // and the claim button. The title and the info line are outside it and stay.
  engine::Node& victory = popup.AddChild("victoryPanel");
  result.victoryPanel = &victory;
  result.stage = Label(victory, "stage", 0, 150, 28);
  result.xpImg = &Icon(victory, "xpImg", -120, -30, "icon/exp", 56);
  result.expReward = Label(victory, "expReward", 20, -30, 34);
  result.goldImg = &Icon(victory, "goldImg", -120, -100, "icon/gold", 56);
  result.goldReward = Label(victory, "goldReward", 20, -100, 34);
  result.gemImg = &Icon(victory, "gemImg", -120, -170, "icon/gem", 56);
  result.gemReward = Label(victory, "gemReward", 20, -170, 34);
  // A won duel pays once: the claim passes the multiplier 1.
  engine::Node& claim = PanelButton(manager, victory, "claimBtn", 0, -220, "button/yellow", 260, 90,
                                    [&manager] { manager.ChallengeResultBtn(1); });
  // The same button is held twice: the pop-up component keeps its Button, and the manager keeps
  // the node.
  result.claimBtn = claim.GetComponent<engine::Button>();
  manager.RewardBtn = &claim;
  manager.RewardBtnText = Label(claim, "RewardBtnText", 0, 0, 32);
  // The label's wording comes from the key "claim" through the view added to the text's own node,
  // so no text is set here.
  manager.RewardBtnText->node().AddComponent<LocalizedTextView>("claim");
  // The video offer: the pop-up never shows it, but its press pays only for a video watched to the end.
  engine::Node& multiply = PanelButton(manager, victory, "multiplyBtn", 180, -220, "button/blue", 160, 90,
                                       [&manager] { manager.ChallengeResultAdsBtn(); });
  result.multiplyBtn = multiply.GetComponent<engine::Button>();
  manager.AdsRewardBtn = &multiply;
  manager.AdsRewardBtnText = Label(multiply, "AdsRewardBtnText", 0, 0, 28, engine::Color::White());
  multiply.SetActive(false);
  // A bare node without a picture: it gives the result component a valid pointer but draws nothing
  // by itself.
  result.multiplyGauge = &victory.AddChild("multiplyGauge");
  result.multiplyGauge->SetActive(false);

  engine::Node& failure = popup.AddChild("failurePanel");
  result.failurePanel = &failure;
  // Leaving a lost duel goes through the same ChallengeResultBtn as the claim, but passes 0 where
  // the claim passes 1.
  engine::Node& ok = PanelButton(manager, failure, "continueBtn", 0, -220, "button/grey", 260, 90,
                                 [&manager] { manager.ChallengeResultBtn(0); });
  result.continueBtn = ok.GetComponent<engine::Button>();
  manager.OkBtn = &ok;
  manager.OkBtnText = Label(ok, "OkBtnText", 0, 0, 32, engine::Color::White());
  manager.OkBtnText->node().AddComponent<LocalizedTextView>("ok");

  // Both pages are switched off as well as the pop-up. Activating the pop-up alone would show just
  // the card with its title and info line, so a page has to be switched on too.
  victory.SetActive(false);
  failure.SetActive(false);
  popup.SetActive(false);
}

}  // namespace

// The manager comes first because the three builders fill its fields. They run in the order in
// which their nodes should join the canvas, with the result pop-up last. Each call adds a new
// manager and new panels, so one call per scene is enough.
void BuildChallengePanels(engine::Node& root, engine::Node& canvas) {
  auto& manager = root.AddChild("ChallengeManager").AddComponent<ChallengeManager>();
  // A static member, so the assignment goes through the class and holds for the type as a whole,
  // not for this one manager.
  ChallengeManager::levelAdjustTokens = AttributionEvents::Get().challengeRungs;
  BuildPreparationPanel(manager, canvas);
  BuildCountdown(manager, canvas);
  BuildResultPanel(manager, canvas);
  // The HUD's challenge button opens the ladder in training and gives up during a duel.
  if (engine::Node* button = canvas.Find("ChallengeBtn")) {
    // Reached only if the HUD's button is already on the canvas when this runs. Otherwise
    // menuButton is not set here and no press is wired. The Button component is added here, to the
    // node the HUD made.
    manager.menuButton = button;
    manager.Listen(button->AddComponent<engine::Button>().OnClick().Subscribe(
        [&manager] { manager.ChallengePanelOnOff(); }));
  }
}

}  // namespace game
