/*
 * Builds one random box button by adding a GachaButton to the node of a plain button and filling
 * in its type, amount, texts and pictures. No click handler is attached here, and the strings and
 * price are left empty for other code to write.
 */
#include "game/scenes/gacha_button_builder.h"

#include "game/progression/gacha_button.h"
#include "game/scenes/scene_parts.h"

namespace game {

using namespace scene_parts;

GachaButton& BuildGachaButton(engine::Node& parent, std::string name, float x, float y, float width,
                              float height, GachaType type, int amount, bool isRv) {
  engine::Button& press =
      ButtonOn(parent, std::move(name), x, y, isRv ? "button/yellow" : "button/blue", width, height);
  engine::Node& node = press.node();
  auto& button = node.AddComponent<GachaButton>();
  button.gachaType = type;
  button.amount = amount;
  button.isRv = isRv;
  button.button = &press;
  button.image = node.GetComponent<engine::Image>();
  // Offsets scale with the button: at a height of 104 the label sits about 21 above the centre and
  // the lower line about 19 below it.
  button.infoText = &Label(node, "infoText", 0, height * 0.2f, 22);
  button.infoText->maxWidth = width - 20;
  if (isRv) {
    // The free draw: a video glyph while one can be watched, the count-down in its place after.
    button.rvIcon = &Picture(node, "rvIcon", 0, -height * 0.18f, "icon/video", 40, 40).node();
    button.btnText = &Label(node, "btnText", 0, -height * 0.18f, 24);
  } else {
    // The price moves right to make room for the gem: at a width of 200 the gem is at -54 and the
    // text at 16. rvIcon is not set in this branch, so check isRv before using it.
    Picture(node, "gemIcon", -width * 0.27f, -height * 0.18f, "icon/gem", 30, 30);
    button.btnText = &Label(node, "btnText", width * 0.08f, -height * 0.18f, 24);
  }
  return button;
}

}  // namespace game
