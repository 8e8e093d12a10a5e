#pragma once
// Small pieces the panel builders share: a label that follows the language's font, a picture of a
// given size, a button with its picture. Positions are design units from the parent's centre, y up.

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"

namespace game::scene_parts {

// The colour of labels written on the light cards of the panels.
inline constexpr engine::Color kCardInk = engine::Color::Bytes(70, 45, 30);

inline engine::Text& Label(engine::Node& parent, std::string name, float x, float y, float size,
                           engine::Color color = engine::Color::White(),
                           engine::TextAlignment alignment = engine::TextAlignment::Center) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.localPosition = {x, y, 0};
  auto& label = node.AddComponent<engine::Text>();
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  node.AddComponent<LocalizationFontModifier>();
  return label;
}

// A label the localization fills from `key` (and refills when the language changes).
inline engine::Text& KeyLabel(engine::Node& parent, std::string name, float x, float y, float size,
                              std::string key, engine::Color color = engine::Color::White()) {
  engine::Text& label = Label(parent, std::move(name), x, y, size, color);
  label.node().AddComponent<LocalizedTextView>(std::move(key));
  return label;
}

inline engine::Image& Picture(engine::Node& parent, std::string name, float x, float y, std::string sprite,
                              float width, float height) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.localPosition = {x, y, 0};
  auto& image = node.AddComponent<engine::Image>(std::move(sprite));
  image.width = width;
  image.height = height;
  return image;
}

inline engine::Button& ButtonOn(engine::Node& parent, std::string name, float x, float y, std::string sprite,
                                float width, float height) {
  engine::Image& image = Picture(parent, std::move(name), x, y, std::move(sprite), width, height);
  return image.node().AddComponent<engine::Button>();
}

}  // namespace game::scene_parts
