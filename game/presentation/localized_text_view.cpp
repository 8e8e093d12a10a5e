/*
 * Finds the text component that shares a node with a localization key and writes the localized
 * string into it. Awake only reports a missing component; OnEnable asks for the text through the
 * shared event, and the answer comes back through SetText.
 */
#include "game/presentation/localized_text_view.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/text/upper_case.h"
#include "engine/ui/text.h"

namespace game {

// A plain text ends the search at once; failing that, the first text of another role is used, and
// null means there is none.
engine::Text* LocalizedTextView::Target() const {
  engine::Text* rich = nullptr;
  for (const auto& component : node().components()) {
    if (auto* text = dynamic_cast<engine::Text*>(component.get())) {
      if (text->fontRole == engine::FontRole::Plain) return text;
      if (rich == nullptr) rich = text;
    }
  }
  return rich;
}

void LocalizedTextView::Awake() {
  if (Target() == nullptr) engine::Log::Error("==LocalizedTextView not setup properly : {}", node().name());
}

void LocalizedTextView::OnEnable() {
  // Asked on every activation, so a label hidden during a language change catches up when shown.
  OnTextRequested.Raise(*this);
}

void LocalizedTextView::SetText(const std::string& text) {
  engine::Text* target = Target();
  if (target == nullptr) {
    engine::Log::Error("==LocalizedTextView not setup properly : {}", node().name());
    return;
  }
  target->text = toUpperCase ? engine::ToUpperCase(text) : text;
}

void LocalizedTextView::Inspect(engine::Inspector& inspector) const {
  inspector.Field("id", id);
  inspector.Field("toUpperCase", toUpperCase);
}

}  // namespace game
