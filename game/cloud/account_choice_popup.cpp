/*
 * Fills and shows the pop-up, and passes its button clicks to the AccountLinkingManager. Open
 * writes the texts, binds the buttons and then activates the node; Close undoes the binding and
 * deactivates it. The node's active flag is the only record here of whether the pop-up is open.
 */
#include "game/cloud/account_choice_popup.h"

#include <string>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/cloud/account_linking_manager.h"
#include "game/presentation/big_number.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"

namespace game {

bool AccountChoicePopup::isOpen() const {
  return node().activeSelf();
}

void AccountChoicePopup::Open(int playerLevelData, int gemsData, double goldData) {
  // Opened from the options panel, which then closes; opened again at a start (the player had not
  // chosen yet), the panel is closed and must stay so.
  OptionManager* options = OptionManager::Instance;
  if (options != nullptr && options->optionPanel != nullptr && options->optionPanel->activeSelf()) {
    options->OptionPanelOnOff();
  }
  if (playerLevelText != nullptr) {
    playerLevelText->text = LocalizationManager::Text("player_level") + " " + std::to_string(playerLevelData);
  }
  if (gemsText != nullptr)
    gemsText->text = LocalizationManager::Text("gems_amount") + " " + std::to_string(gemsData);
  if (goldText != nullptr) {
    goldText->text =
        LocalizationManager::Text("gold_amount") + " " + ChangeNumber(goldData, engine().culture());
  }
  // Opening again without a Close in between would otherwise leave two handlers on a button, and
  // one click would choose twice.
  buttonSubscriptions_.clear();
  auto bind = [this](engine::Button* button, void (AccountLinkingManager::*choice)()) {
    if (button == nullptr) return;
    // The manager is looked up at the click rather than captured here, so a click after it is gone
    // does nothing.
    buttonSubscriptions_.push_back(button->OnClick().Subscribe([choice] {
      if (AccountLinkingManager::Instance != nullptr) (AccountLinkingManager::Instance->*choice)();
    }));
  };
  bind(loadButton, &AccountLinkingManager::ChooseLoad);
  bind(overwriteButton, &AccountLinkingManager::ChooseOverwrite);
  bind(closeButton, &AccountLinkingManager::ChooseClose);
  node().SetActive(true);
}

// The manager's Choose methods call this from inside a button's click, so a handler's own
// subscription is dropped while it runs.
void AccountChoicePopup::Close() {
  buttonSubscriptions_.clear();
  node().SetActive(false);
}

void AccountChoicePopup::Inspect(engine::Inspector& inspector) const {
  inspector.Field("open", isOpen());
  if (playerLevelText != nullptr) inspector.Field("playerLevelText", playerLevelText->text);
  if (gemsText != nullptr) inspector.Field("gemsText", gemsText->text);
  if (goldText != nullptr) inspector.Field("goldText", goldText->text);
}

}  // namespace game
