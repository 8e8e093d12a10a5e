/*
 * Drives the shop panel and keeps the localized training ground names. Opening the shop and
 * switching views both end in UpdateUI, which has the last word: it shows the random-box view and
 * hides the other views and all tab buttons. Names are refreshed at start, on a language change
 * and with each UpdateUI.
 */
#include "game/ads/shop_manager.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "game/progression/gacha_button.h"
#include "game/progression/gacha_manager.h"

namespace game {
namespace {

// Scene references may be missing, so a null node is skipped.
void Show(engine::Node* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}

void TabSprite(engine::Node* tab, const std::string& sprite) {
  if (tab == nullptr) return;
  if (auto* image = tab->GetComponent<engine::Image>()) image->spriteId = sprite;
}

}  // namespace

ShopManager::ShopManager() {
  Instance = this;
}

ShopManager::~ShopManager() {
  // Cleared only if it still points here, so destroying an old manager leaves a newer one
  // registered.
  if (Instance == this) Instance = nullptr;
}

void ShopManager::Start() {
  UpdateTrainingGroundNames();
  Listen(OptionManager::OnLanguageChanged.Subscribe([this] {
    UpdateTrainingGroundNames();
    // A closed panel can wait, because OpenShop refreshes it; the names cannot, because they are
    // read outside the shop.
    if (shopPanel != nullptr && shopPanel->activeSelf()) UpdateUI();
  }));
  UpdateMenuButton();
}

void ShopManager::UpdateTrainingGroundNames() {
  // The order of the keys is the index that TrainingGroundName computes, so it must run from the
  // first ground to the last.
  const std::string_view keys[kTrainingGrounds] = {rusticTrainingGroundID,    basicTrainingGroundID,
                                                   advancedTrainingGroundID,  enchantedTrainingGroundID,
                                                   legendaryTrainingGroundID, sacredTrainingGroundID};
  for (size_t i = 0; i < trainingGroundName.size(); ++i)
    trainingGroundName[i] = LocalizationManager::Text(keys[i]);
}

const std::string& ShopManager::TrainingGroundName(int opponent) const {
  // Opponent 37 gives ground 3, the enchanted one; opponent 75 gives 7, which is clamped to 5, the
  // sacred one. A negative opponent ends on ground 0.
  const int ground = std::clamp(opponent / 10, 0, kTrainingGrounds - 1);
  return trainingGroundName[static_cast<size_t>(ground)];
}

void ShopManager::OpenShop() {
  Show(shopPanel, true);
  UpdateUI();
}

void ShopManager::UpdateUI() {
  UpdateTrainingGroundNames();
  for (GachaButton* button : gachaButtons) {
    if (button == nullptr) continue;
    button->SetButtonTexts();
    // The buttons show whether the gems suffice now, not when the shop last opened.
    button->UpdateButtonUI();
  }
  Show(menuButton, false);
  Show(specialOffersTab, false);
  Show(storeTab, false);
  Show(specialOffersTabBtn, false);
  Show(storeTabBtn, false);
  Show(randomBoxTabBtn, false);
  Show(randomBoxTab, true);
  if (titleText != nullptr) titleText->text = LocalizationManager::Text(randomBoxID);
  for (GachaButton* button : gachaButtons) {
    // Of the single draws, the video button is hidden and the gem button shown. Buttons for other
    // amounts keep the state they had.
    if (button == nullptr || button->amount != 1) continue;
    button->node().SetActive(!button->isRv);
  }
}

void ShopManager::SwitchTo(engine::Node* view, engine::Node* tabButton) {
  Show(specialOffersTab, view == specialOffersTab);
  Show(storeTab, view == storeTab);
  Show(randomBoxTab, view == randomBoxTab);
  for (engine::Node* tab : {specialOffersTabBtn, storeTabBtn, randomBoxTabBtn}) {
    TabSprite(tab, tab == tabButton ? tabSelected : tabUnselected);
  }
  if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
  // Runs after the views are switched, so its choice of visible view overrides the one made above.
  UpdateUI();
}

void ShopManager::SwitchToSpecialOffers() {
  SwitchTo(specialOffersTab, specialOffersTabBtn);
}

void ShopManager::SwitchToStore() {
  SwitchTo(storeTab, storeTabBtn);
}

void ShopManager::SwitchToRandomBox() {
  // The gacha manager refreshes first, then the shop's own buttons through SwitchTo.
  if (GachaManager::Instance != nullptr) GachaManager::Instance->UpdateUI();
  SwitchTo(randomBoxTab, randomBoxTabBtn);
}

void ShopManager::UpdateMenuButton() {
  Show(menuButton, false);
}

void ShopManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("randomBoxView", randomBoxTab != nullptr && randomBoxTab->activeSelf());
  inspector.Field("trainingGroundName",
                  std::vector<std::string>(trainingGroundName.begin(), trainingGroundName.end()));
}

}  // namespace game
