/*
 * Builds the opponent list inside a panel that starts hidden, and gives the OpponentManager the
 * pointers it needs. There is one tab per stage but a single set of rows, so changing the stage
 * means refilling the same rows. Clicks pass the manager a tab or row index and nothing else. Each
 * row's parts are gathered first and then handed to its OpponentFrame in one piece.
 */
#include "game/scenes/opponent_panel.h"

#include <string>
#include <tuple>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/opponent_frame.h"
#include "game/combat/opponent_manager.h"
#include "game/scenes/scene_parts.h"

namespace game {

void BuildOpponentPanel(OpponentManager& manager, engine::Node& canvas) {
  engine::Node& panel = canvas.AddChild("opponentPanel");
  panel.SetActive(false);
  manager.selectedTab = "opponent/tab_selected";
  manager.unselectedTab = "opponent/tab_unselected";

  // The profile page starts hidden and the opponent page active, so the list is what shows when
  // the panel opens.
  engine::Node& profile = panel.AddChild("profileTab");
  profile.SetActive(false);
  manager.profileTab = &profile;
  engine::Node& page = panel.AddChild("opponentTab");
  manager.opponentTab = &page;

  // Puts a picture on a node that exists already, while the label helper below creates its own
  // child node.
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
    // Tabs 68 wide at a pitch of 70: the eighth is centred at 175 and ends at 209, clear of the
    // profile tab, which begins at 290 - 50 = 240.
    tab.localPosition = {-315.0f + 70.0f * static_cast<float>(t), 470, 0};
    // Image, text and node of a tab go into three lists at the same index, which is also the stage
    // number its click passes on. A tab left out of one list would shift the rest.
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
  // The profile page has nothing to show yet: its tab stays hidden rather than open an empty page.
  profileBtn.SetActive(false);

  for (int i = 0; i < OpponentManager::kRowsPerStage; ++i) {
    engine::Node& row = page.AddChild("opponentFrames" + std::to_string(i));
    // Rows 84 high at a pitch of 90 leave 6 between them; row 3, for example, is centred at 380 -
    // 270 = 110.
    row.localPosition = {0, 380.0f - 90.0f * static_cast<float>(i), 0};
    // OpponentFrame takes its references when it is constructed, so it is added at the end of the
    // round, after they have been collected.
    OpponentFrame::References refs;
    engine::Node& bg = row.AddChild("bgImage");
    refs.bgImage = &image(bg, "opponent/row", 680, 84);
    engine::Node& portrait = row.AddChild("opponentImage");
    portrait.localPosition = {-290, 0, 0};
    refs.opponentImage = &image(portrait, "", 76, 76);
    // The name from the portrait's edge to the button, the rewards under it beside their icons; every
    // label shrinks rather than run under its neighbours in a long language.
    refs.opponentNameText = label(row, "opponentNameText", -240, 18);
    // From -240 the name may reach 160; the button begins at 250 - 75 = 175.
    refs.opponentNameText->maxWidth = 400;
    for (auto [name, x, sprite] :
         {std::tuple{"goldIcon", -225.0f, "icon/gold"}, std::tuple{"expIcon", -55.0f, "icon/exp"}}) {
      // These icons are the same for each opponent, so the frame gets no pointer to them.
      engine::Node& icon = row.AddChild(name);
      icon.localPosition = {x, -20, 0};
      image(icon, sprite, 28, 28);
    }
    refs.goldRewardText = label(row, "goldRewardText", -205, -20);
    refs.expRewardText = label(row, "expRewardText", -35, -20);
    refs.goldRewardText->maxWidth = refs.expRewardText->maxWidth = 140;
    for (engine::Text* text : {refs.opponentNameText, refs.goldRewardText, refs.expRewardText}) {
      text->color = scene_parts::kCardInk;
      text->alignment = engine::TextAlignment::Left;
    }
    engine::Node& btn = row.AddChild("btnImage");
    btn.localPosition = {250, 0, 0};
    refs.btnImage = &image(btn, "opponent/select_button", 150, 64);
    refs.selectedText = label(btn, "selectedText", 0, 0);
    // The click reports the row and not an opponent, so which opponent is meant depends on the
    // stage the manager is showing.
    manager.Listen(btn.AddComponent<engine::Button>().OnClick().Subscribe(
        [&manager, i] { manager.SelectOpponentBtn(i); }));
    engine::Node& lock = row.AddChild("lockFrame");
    // As large as the row and added after the button, the lock lies over it and takes the pointer,
    // so a locked row's button cannot be pressed. Adding it earlier would put the button back on
    // top.
    image(lock, "opponent/lock", 680, 84).raycastTarget = true;
    refs.lockFrame = &lock;
    engine::Node& unlock = row.AddChild("unlockFrame");
    image(unlock, "opponent/unlock_marker", 60, 60);
    unlock.SetActive(false);
    refs.unlockFrame = &unlock;
    // Stored by row number, the same index the button's click passes, so opponentFrames needs room
    // for kRowsPerStage entries.
    manager.opponentFrames[static_cast<size_t>(i)] = &row.AddComponent<OpponentFrame>(refs);
  }
}

}  // namespace game
