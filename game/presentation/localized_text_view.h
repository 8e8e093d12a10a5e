#pragma once
// Marks a label with its localization key. The localization fills it when a scene loads or the language
// changes; a label that becomes active later asks for its text itself.

#include <string>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

namespace game {

class LocalizedTextView : public engine::Behaviour {
 public:
  explicit LocalizedTextView(std::string key = {}, bool upperCase = false)
      : id(std::move(key)), toUpperCase(upperCase) {}

  // Raised when a label becomes active; the localization answers with SetText.
  static inline engine::Event<LocalizedTextView&> OnTextRequested;

  std::string id;
  bool toUpperCase = false;

  void Awake() override;
  void OnEnable() override;
  void SetText(const std::string& text);
  void Inspect(engine::Inspector& inspector) const override;

 private:
  // The label's plain text, or else its rich text.
  engine::Text* Target() const;
};

}  // namespace game
