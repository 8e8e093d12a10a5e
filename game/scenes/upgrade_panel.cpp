/*
 * Builds the upgrade panel's node tree and wires it to a new UpgradeManager. Each row becomes a
 * card whose UpgradeFrame points to its texts, price icon and buy button, and the manager keeps
 * that frame under the row's number. Clicks and presses go back to the manager with the same
 * number. The locks are built last, over rows that already stand, and the manager holds them in
 * separate lists.
 */
#include "game/scenes/upgrade_panel.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/progression/upgrade_frame.h"
#include "game/progression/upgrade_manager.h"
#include "game/scenes/scene_parts.h"

namespace game {

void BuildUpgradePanel(engine::Node& root, engine::Node& canvas) {
  auto& upgrades = root.AddChild("UpgradeManager").AddComponent<UpgradeManager>();
  engine::Node& panel = canvas.AddChild("upgradePanel");
  upgrades.upgradePanel = &panel;
  // Positions count from the parent, so texts made under the buy button move with it.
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
    // Cards 120 high step down by 130, which leaves a gap of 10: row 0 sits at 420, row 6 at -360.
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
      label->color = scene_parts::kCardInk;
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
    // Row 5 alone is priced with a gem; row 6 has a lock too but shows gold.
    auto& costIcon = frame.costImg->AddComponent<engine::Image>(row == 5 ? "icon/gem" : "icon/gold");
    costIcon.width = 32;
    costIcon.height = 32;
    auto& button = buy.AddComponent<engine::Button>();
    // The row is captured by value, since the loop variable is gone when a tap arrives. The
    // release handler below passes no row.
    upgrades.Listen(button.OnClick().Subscribe([&upgrades, row] { upgrades.UpgradeBtn(row); }));
    upgrades.Listen(button.OnPress().Subscribe([&upgrades, row] { upgrades.IsUpgradeBtnDownBtn(row); }));
    upgrades.Listen(button.OnRelease().Subscribe([&upgrades] { upgrades.IsUpgradeBtnUp(); }));
    upgrades.upgradeFrames[static_cast<size_t>(row)] = &frame;
  }
  for (int row : {5, 6}) {  // the locks lie over the super-critical rows
    // The number is the list's size before the push below: starting from an empty list, row 5 gets
    // lockImage0 and row 6 lockImage1.
    engine::Node& lock = panel.AddChild("lockImage" + std::to_string(upgrades.lockImage.size()));
    // Must match the rows' formula above, or the lock slips off its card: row 5 gives -230 in
    // both.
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
    // Shares the plate's offset because both are children of the lock.
    upgrades.lockText.push_back(text(lock, "lockText", -75, -22, 20));
    upgrades.lockText.back()->maxWidth = 420;
    upgrades.lockText.back()->maxLines = 2;
    upgrades.lockImage.push_back(&lock);
  }
}

}  // namespace game
