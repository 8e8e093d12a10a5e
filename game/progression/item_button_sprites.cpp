#include "game/progression/item_button_sprites.h"

#include "game/presentation/ui_manager.h"

namespace game {

ItemButtonSprites ItemButtonSprites::FromHud() {
  if (const UIManager* hud = UIManager::instance) {
    return {hud->availableBtn, hud->unavailableBtn, hud->maxBtn, hud->selectedBtn};
  }
  // A scene without a HUD (a test of one screen) still shows usable and unusable apart.
  return {"button/blue", "button/grey", "button/max", "button/selected"};
}

}  // namespace game
