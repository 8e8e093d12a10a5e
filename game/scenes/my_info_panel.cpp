/*
 * Creates the MyInfoManager and lays out the panel whose pointers it holds: a column of text
 * lines, then the worn weapon and costume, then the relics. Texts and pictures are only placed
 * here; their contents are left to the manager and its frames. The frame arrays belong to the
 * manager and their sizes drive the loops.
 */
#include "game/scenes/my_info_panel.h"

#include <string>

#include "game/progression/item_info_frame.h"
#include "game/progression/my_info_manager.h"
#include "game/progression/relic_info_frame.h"
#include "game/scenes/scene_parts.h"

namespace game {

using namespace scene_parts;

void BuildMyInfoPanel(engine::Node& root, engine::Node& canvas) {
  auto& info = root.AddChild("MyInfoManager").AddComponent<MyInfoManager>();
  engine::Node& panel = canvas.AddChild("myInfoPanel");
  auto& card = panel.AddComponent<engine::Image>("hud/panel");
  card.width = 704;
  card.height = 1040;
  info.infoPanel = &panel;

  // The text field holds the address of one of the manager's pointers, so the loop can create a
  // label and store it there without naming the member.
  struct Line {
    const char* name;
    const char* icon;
    engine::Text** text;
  };
  // The order of the table is the order on the panel, from top to bottom.
  const Line lines[] = {{"trainingGroundLv", "menu/opponentPanel", &info.trainingGroundLv},
                        {"powerLv", "menu/itemPanel", &info.powerLv},
                        {"critPowLv", "fight/spark/2", &info.critPowLv},
                        {"critProbaLv", "fight/spark/3", &info.critProbaLv},
                        {"maxHpLv", "info/health", &info.maxHpLv},
                        {"maxStamlv", "info/stamina", &info.maxStamlv},
                        {"expBuff", "icon/exp", &info.expBuff},
                        {"goldBuff", "icon/gold", &info.goldBuff}};
  float y = 465;
  for (const Line& line : lines) {
    Picture(panel, std::string(line.name) + "Icon", -300, y, line.icon, 44, 44);
    *line.text = &Label(panel, line.name, -266, y, 25, kCardInk, engine::TextAlignment::Left);
    (*line.text)->maxWidth = 600;
    // The training ground's name is long in some languages: it alone may take a second line.
    const bool ground = line.text == &info.trainingGroundLv;
    if (ground) (*line.text)->maxLines = 2;
    // The training ground's line takes 80 for its possible second line, the others 58. The centres
    // run 465, 385, 327 and so on down to 37 for the eighth.
    y -= ground ? 80 : 58;
  }

  // One label key per item frame: a third frame would need a key here and a position below.
  const char* kinds[] = {"weapon", "armor"};
  for (size_t i = 0; i < info.itemInfoFrames.size(); ++i) {
    engine::Node& node = panel.AddChild("itemInfoFrames" + std::to_string(i));
    node.localPosition = {i == 0 ? -150.0f : 150.0f, -95, 0};
    auto& frame = node.AddComponent<ItemInfoFrame>();
    KeyLabel(node, "kind", 0, 92, 24, kinds[i], kCardInk);
    frame.bgImage = &Picture(node, "bgImage", 0, 0, "item/slot", 150, 150);
    frame.itemImage = &Picture(node, "itemImage", 0, 4, "", 130, 130);
    frame.itemLv = &Label(node, "itemLv", 0, -52, 30);
    info.itemInfoFrames[i] = &frame;
  }

  for (size_t i = 0; i < info.relicInfoFrames.size(); ++i) {
    engine::Node& node = panel.AddChild("relicInfoFrames" + std::to_string(i));
    // Five to a row, at a pitch of 132: relic 7 is in column 2, at x = -264 + 264 = 0, and in the
    // lower row at -425.
    node.localPosition = {-264.0f + 132.0f * static_cast<float>(i % 5), i < 5 ? -290.0f : -425.0f, 0};
    auto& frame = node.AddComponent<RelicInfoFrame>();
    frame.bgImage = &Picture(node, "bgImage", 0, 8, "item/slot", 100, 100);
    frame.relicImage = &Picture(node, "relicImage", 0, 8, "", 84, 84);
    frame.relicLv = &Label(node, "relicLv", 0, -56, 22, kCardInk);
    info.relicInfoFrames[i] = &frame;
  }
}

}  // namespace game
