#pragma once
// A label: UTF-8 content and how to draw it. Managers write the content exactly as the game's rules
// say; tests and the headless driver read it back; the desktop shell draws it.

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/color.h"

namespace engine {

enum class FontRole { Plain, Rich };
enum class TextAlignment { Left, Center, Right };

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string content) : text(std::move(content)) {}

  std::string text;
  Color color = Color::White();
  // Rich labels may carry colour tags. `font` names a font of the game ("mapleStoryFont"), which the
  // desktop shell maps to an installed family covering the script; the localization switches it.
  FontRole fontRole = FontRole::Plain;
  std::string font;
  float fontSize = 32;
  TextAlignment alignment = TextAlignment::Center;
  // The label's box: `maxWidth` design units across, `maxLines` lines high. Longer text wraps between
  // words, and what does not fit the lines is cut with an ellipsis; labels are never drawn smaller than
  // their size. maxWidth 0: the label wraps within the canvas, on as many lines as it needs.
  float maxWidth = 0;
  int maxLines = 1;
};

}  // namespace engine
