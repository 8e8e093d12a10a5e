#pragma once
// A field the player types into: its UTF-8 content, a cap on its length, and whether it hides what was
// typed (a token or a password). The window feeds it the system's text input while it has the focus;
// the headless driver types into it by name. The Text shown beside it is written by its owner, so a
// hidden field never puts its content into the scene tree.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "engine/scene/component.h"

namespace engine {

class InputField : public Component {
 public:
  bool interactable = true;
  bool hidden = false;
  size_t characterLimit = 256;

  const std::string& text() const { return text_; }
  // Replaces the content (cut at the limit, control characters dropped) and tells the listeners.
  void SetText(std::string_view text) {
    std::string clean;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) continue;
      if (clean.size() >= characterLimit) break;
      clean += c;
    }
    if (clean == text_) return;
    text_ = std::move(clean);
    onValueChanged_.Raise(text_);
  }
  void SetTextWithoutNotify(std::string_view text) { text_ = std::string(text.substr(0, characterLimit)); }
  // What the window's text input adds while the field has the focus.
  void Append(std::string_view typed) {
    if (interactable) SetText(text_ + std::string(typed));
  }
  // The last character (a whole UTF-8 sequence) goes.
  void Backspace() {
    if (!interactable || text_.empty()) return;
    std::string shorter = text_;
    while (!shorter.empty() && (static_cast<unsigned char>(shorter.back()) & 0xC0) == 0x80)
      shorter.pop_back();
    if (!shorter.empty()) shorter.pop_back();
    SetText(shorter);
  }
  // The text as it may be shown: bullets for a hidden field.
  std::string Shown() const {
    if (!hidden) return text_;
    std::string bullets;
    for (const char c : text_) {
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) bullets += "\xE2\x80\xA2";  // U+2022
    }
    return bullets;
  }

  Event<const std::string&>& OnValueChanged() { return onValueChanged_; }

  // The field the window's text input goes to (one at a time); null when none has the focus.
  static InputField* Focused() { return focused_; }
  void Focus() { focused_ = this; }
  ~InputField() override {
    if (focused_ == this) focused_ = nullptr;
  }

 private:
  std::string text_;
  Event<const std::string&> onValueChanged_;
  static inline InputField* focused_ = nullptr;
};

}  // namespace engine
