#include "game/cloud/link_account_button_view.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/cloud/account_linking_manager.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "platform/game_services/game_services.h"

namespace game {

LinkAccountButtonView::~LinkAccountButtonView() {
  if (Instance == this) Instance = nullptr;
}

// The options panel is built again with every title scene and its copy thrown away: the first view
// stays the one.
LinkAccountButtonView::LinkAccountButtonView() {
  if (Instance == nullptr) Instance = this;
}

void LinkAccountButtonView::Start() {
  ShowUnlinked();
  if (icon != nullptr) icon->spriteId = "icon/store";
  if (button != nullptr) Listen(button->OnClick().Subscribe([this] { OnLinkButtonClick(); }));
  // The button's word and the state line follow the language.
  Listen(OptionManager::OnLanguageChanged.Subscribe([this] { UpdateUI(); }));
  started_ = true;
  UpdateUI();
}

// The panel is shown: the state may have changed while it was hidden (a sign-in that finished).
void LinkAccountButtonView::OnEnable() {
  if (started_) UpdateUI();
}

void LinkAccountButtonView::ShowUnlinked() {
  if (checkMark != nullptr) checkMark->SetActive(false);
  if (stateText != nullptr) stateText->text = LocalizationManager::Text("account_not_linked");
  if (buttonText != nullptr) buttonText->text = LocalizationManager::Text("link");
}

void LinkAccountButtonView::UpdateUI() {
  const platform::GameServices* services = platform::GameServices::Current();
  const bool signedIn = services != nullptr && services->IsAuthenticated();
  // Signed in is not linked: after an unlink the platform session stays, and the button must offer
  // linking again.
  if (!signedIn || !DataCtrl::HasRequestedAccountLinking) {
    ShowUnlinked();
    return;
  }
  engine::Log::Info("[ACCOUNT] Account linked.");
  if (checkMark != nullptr) checkMark->SetActive(true);
  if (stateText != nullptr) stateText->text = LocalizationManager::Text("account_linked");
  if (buttonText != nullptr) buttonText->text = LocalizationManager::Text("unlink");
}

void LinkAccountButtonView::OnLinkButtonClick() {
  if (DataCtrl::HasRequestedAccountLinking) {
    engine::Log::Info("[ACCOUNT] Link click --> Account linking no more requested.");
    DataCtrl::HasRequestedAccountLinking = false;
    // Linking again means choosing again.
    AccountLinkingManager::CloudProgressChosen = false;
    ShowUnlinked();
    return;
  }
  AccountLinkingManager* manager = AccountLinkingManager::Instance;
  if (manager == nullptr) {
    engine::Log::Error("[ACCOUNT] Link click --> no account linking in this scene.");
    return;
  }
  engine::Log::Info("[ACCOUNT] Link click --> Account linking requested.");
  DataCtrl::HasRequestedAccountLinking = true;
  AccountLinkingManager::CloudProgressChosen = false;
  manager->Initialize(true);
}

void LinkAccountButtonView::Inspect(engine::Inspector& inspector) const {
  if (stateText != nullptr) inspector.Field("stateText", stateText->text);
  if (buttonText != nullptr) inspector.Field("buttonText", buttonText->text);
  inspector.Field("checkMark", checkMark != nullptr && checkMark->activeSelf());
}

}  // namespace game
