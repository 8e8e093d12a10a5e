/*
 * Picks a font for the text component on its own node from the saved language's font family. Start
 * applies it once and then subscribes to language changes, which run the same Apply.
 */
#include "game/presentation/localization_font_modifier.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"

namespace game {

void LocalizationFontModifier::Start() {
  Apply();
  Listen(OptionManager::OnLanguageChanged.Subscribe([this] { Apply(); }));
}

void LocalizationFontModifier::Apply() {
  const LocalizationManager* localization = LocalizationManager::Instance;
  // Without a localization manager the label keeps the font it has.
  if (localization == nullptr) return;
  engine::Text* plain = nullptr;
  engine::Text* rich = nullptr;
  // The last component of each kind is kept, and a plain text takes precedence: with both present,
  // the rich one is left unchanged.
  for (const auto& component : node().components()) {
    if (auto* text = dynamic_cast<engine::Text*>(component.get())) {
      (text->fontRole == engine::FontRole::Plain ? plain : rich) = text;
    }
  }
  const GameFontFamily family = DataCtrl::GameFont();
  if (plain != nullptr) {
    plain->font = localization->PlainFont(family);
  } else if (rich != nullptr) {
    rich->font = localization->RichFont(family);
  }
}

}  // namespace game
