/*
 * Opens and closes the game's numbered panels and answers the back key. PanelOnOff closes
 * everything through AllPanelOff, then shows the chosen panel, marks its bottom button, sets the
 * opponents to idle only and runs the panel's own opening step. The back key works from the top
 * window down, with the quit question as the last resort. Options, daily reward and challenge
 * panels belong to other managers and are reached through those.
 */
#include "game/presentation/panel_on_off_manager.h"

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/ads/shop_manager.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/core/game_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/daily_reward_manager.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

bool Shown(const engine::Node* node) {
  return node != nullptr && node->activeSelf();
}

void SetIdleOnly(bool idleOnly) {
  if (OpponentManager::instance != nullptr) OpponentManager::instance->SetIdleOnly(idleOnly);
}

// The design event of each panel number, empty for the numbers without one.
const char* OpenEvent(int num) {
  switch (num) {
    case 0:
      return "OpenPanel:MyInfo";
    case 1:
      return "OpenPanel:Upgrade";
    case 2:
      return "OpenPanel:Items";
    case 3:
      return "OpenPanel:TrainingPartner";
    case 4:
      return "OpenPanel:Gacha";
    case 5:
      return "OpenPanel:Shop";
    case 8:
      return "OpenPanel:AdBuff";
    default:
      return "";
  }
}

}  // namespace

PanelOnOffManager::PanelOnOffManager() {
  instance = this;
}

PanelOnOffManager::~PanelOnOffManager() {
  if (instance == this) instance = nullptr;
}

void PanelOnOffManager::Awake() {
  Listen(engine().OnBackKey().Subscribe([this] { OnBackKey(); }));
}

void PanelOnOffManager::PanelOnOff(int num) {
  if (GameManager::InChallenge()) {
    MessageManager::Show(15);  // "cant_use_during_challenge"
    return;
  }
  // An index outside the list, or an empty slot, gives null, which Shown reads as closed.
  engine::Node* panel =
      num >= 0 && static_cast<size_t>(num) < Panel.size() ? Panel[static_cast<size_t>(num)] : nullptr;
  // Has to be read before AllPanelOff, which hides the panel.
  const bool wasOpen = Shown(panel);
  AllPanelOff();
  if (wasOpen) return;  // the button toggles its panel
  if (panel != nullptr) panel->SetActive(true);
  // The button list may be shorter than the panel list, so it has its own bounds check.
  if (num >= 0 && static_cast<size_t>(num) < BottomBtn.size() &&
      BottomBtn[static_cast<size_t>(num)] != nullptr) {
    BottomBtn[static_cast<size_t>(num)]->spriteId = bottomBtnSelectSprite;
  }
  // AllPanelOff has just lifted this, so it is set again after the close.
  SetIdleOnly(true);
  // Each panel's own opening step.
  if (num == 1 && UpgradeManager::instance != nullptr) UpgradeManager::instance->UpdateUpgradeCost();
  if (num == 2 && ItemManager::Instance != nullptr) ItemManager::Instance->Open();
  if (num == 3 && OpponentManager::instance != nullptr) OpponentManager::instance->UpdateOpponentPanel();
  if (num == 4 && GachaManager::Instance != nullptr) GachaManager::Instance->OpenPanel();
  if (num == 5 && ShopManager::Instance != nullptr) ShopManager::Instance->OpenShop();
  // Tells the next AllPanelOff to shrink the gem effect pool.
  if (num == 7) isAchievePanelOn = true;
  // OpenEvent returns an empty string, never null, for numbers such as 7, so looking at the first
  // character is enough.
  if (const char* event = OpenEvent(num); *event != '\0') halvex::HXAnalytics::NewDesignEvent(event, 0);
}

void PanelOnOffManager::OpenShopAtStore() {
  PanelOnOff(5);
  // PanelOnOff toggles and can refuse: a shop that was already open is closed now, and during a
  // challenge it does not open. The tab changes only if panel 5 is showing.
  if (ShopManager::Instance != nullptr && Shown(Panel.size() > 5 ? Panel[5] : nullptr)) {
    ShopManager::Instance->SwitchToStore();
  }
}

void PanelOnOffManager::OpenShopAtRandomBoxes() {
  PanelOnOff(5);
  if (ShopManager::Instance != nullptr && Shown(Panel.size() > 5 ? Panel[5] : nullptr)) {
    ShopManager::Instance->SwitchToRandomBox();
  }
}

void PanelOnOffManager::AllPanelOff() {
  if (Xbtn != nullptr) Xbtn->SetActive(false);
  SetIdleOnly(false);
  for (engine::Node* panel : Panel) {
    if (panel != nullptr) panel->SetActive(false);
  }
  for (engine::Node* panel : ItemPanel) {
    if (panel != nullptr) panel->SetActive(false);
  }
  // The challenge ladder's panel is one of the full-screen windows too.
  if (ChallengeManager::instance != nullptr) ChallengeManager::instance->ClosePanel();
  if (DailyRewardManager::instance != nullptr) DailyRewardManager::instance->ClosePanel();
  // The gacha odds overlay lies over its panel and closes with it.
  if (GachaManager::Instance != nullptr) GachaManager::Instance->CloseProbabilityPanel();
  for (engine::Image* button : BottomBtn) {
    if (button != nullptr) button->spriteId = bottomBtnSprite;
  }
  // The very first close-all, at start, is silent.
  if (!isStart && AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
  isStart = false;
  // Closing the achievements also shrinks the gem effect pool back after the claims' bursts.
  if (isAchievePanelOn) {
    // Cleared here so the pool is shrunk once per opening, not at every close.
    isAchievePanelOn = false;
    if (ObjectPoolingManager* pools = ObjectPoolingManager::instance)
      pools->ReducePoolToSize(pools->gemPreLoadAmount, pools->gemPool);
  }
}

// Counts the panels this manager lists, the daily reward and the challenge ladder. It does not ask
// about the quit question or the options manager's panel, so callers that care check those
// themselves.
bool PanelOnOffManager::IsAnyPanelOpen() const {
  for (const engine::Node* panel : Panel) {
    if (Shown(panel)) return true;
  }
  for (const engine::Node* panel : ItemPanel) {
    if (Shown(panel)) return true;
  }
  if (DailyRewardManager::instance != nullptr && DailyRewardManager::instance->PanelOpen()) return true;
  return ChallengeManager::PanelOpen();
}

void PanelOnOffManager::QuitGame() {
  if (engine::Device* device = engine().device()) device->Quit();
}

void PanelOnOffManager::ShowQuitQuestion(bool show) {
  if (ExitGamePanel == nullptr) return;
  ExitGamePanel->SetActive(show);
  const OptionManager* options = OptionManager::Instance;
  // Taking the question back must not lift the idle-only state while something else is open: with
  // the shop showing underneath, show is false but IsAnyPanelOpen keeps the state on.
  SetIdleOnly(show || IsAnyPanelOpen() || (options != nullptr && Shown(options->optionPanel)));
}

void PanelOnOffManager::OnBackKey() {
  engine::Log::Info("[PanelOnOffManager] Escape pressed");
  // The options are a panel too, though they live with their own manager: the back key closes them
  // (their own leave question first), and asks to quit only when nothing is open.
  OptionManager* options = OptionManager::Instance;
  const bool optionsOpen = options != nullptr && Shown(options->optionPanel);
  // The quit question is tested first, so a second press of the key takes it back instead of
  // closing what lies under it.
  if (Shown(ExitGamePanel)) {
    ShowQuitQuestion(false);
  } else if (optionsOpen && Shown(options->exitPanel)) {
    options->CancelExit();
  } else if (optionsOpen) {
    // The panel is known to be open here, so this call takes the closing branch, even during a
    // challenge.
    options->OptionPanelOnOff();
  } else if (IsAnyPanelOpen()) {
    engine::Log::Info("[PanelOnOffManager] All panels off");
    AllPanelOff();
  } else if (ExitGamePanel != nullptr) {
    ShowQuitQuestion(true);
  }
}

void PanelOnOffManager::Inspect(engine::Inspector& inspector) const {
  // -1 means none is open; if several were, the highest index is reported.
  int open = -1;
  for (size_t i = 0; i < Panel.size(); ++i) {
    if (Shown(Panel[i])) open = static_cast<int>(i);
  }
  inspector.Field("openPanel", open);
  inspector.Field("quitPanel", Shown(ExitGamePanel));
}

}  // namespace game
