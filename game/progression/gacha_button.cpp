/*
 * Prices a pack, labels its button and decides on each refresh whether it can be pressed. Start
 * writes the texts and passes clicks on as an event; no gems are spent here. Start does not call
 * UpdateButtonUI, so a caller has to run it when the gems, the cool-down, the video's availability
 * or the purchase lock change. Each path through it ends in SetInteractable, which keeps the
 * button's state and its picture in step.
 */
#include "game/progression/gacha_button.h"

#include <fmt/format.h>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_video_service.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/progression/gacha_manager.h"

namespace game {
namespace {

// The video icon greys out while no video can be had, so the button reads as unavailable.
constexpr engine::Color kUnavailableIcon{0.45f, 0.45f, 0.45f, 0.8f};

}  // namespace

// Relics cost five times as much in every case. The packs of 11 and 55 are priced as 10 and 50
// draws: 11 weapon draws cost 100, not 110.
int GachaButton::Price(GachaType type, int amount) {
  const bool relic = type == GachaType::Relic;
  switch (amount) {
    case 11:
      return relic ? 500 : 100;
    case 55:
      return relic ? 2500 : 500;
    default:
      return relic ? 50 : 10;
  }
}

std::string GachaButton::CoolDownText(int seconds) {
  // A cool-down already past shows as 0:00 instead of negative parts.
  seconds = std::max(seconds, 0);
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void GachaButton::Start() {
  SetButtonTexts();
  if (button != nullptr) {
    // The fields are read at the click, not here, so changes made to them after Start still reach
    // the listeners.
    Listen(button->OnClick().Subscribe(
        [this] { OnGachaButtonClicked.Raise(gachaType, amount, isRv, GetCost()); }));
  }
}

void GachaButton::SetButtonTexts() {
  const auto set = [](engine::Text* text, std::string value) {
    if (text != nullptr) text->text = std::move(value);
  };
  switch (amount) {
    case 55:
      set(infoText, LocalizationManager::Text(openx55));
      break;
    case 11:
      set(infoText, LocalizationManager::Text(openx11));
      break;
    case 1:
      set(infoText, LocalizationManager::Text(isRv ? freeID : openx1));
      break;
    default:
      // Leaves before the price is written too, so neither text is touched.
      return;  // other packs keep the texts the scene gave them
  }
  if (isRv) {
    set(btnText, "");
  } else {
    const engine::Engine* engine = engine::Engine::Current();
    const engine::Culture& culture = engine != nullptr ? engine->culture() : engine::Culture::Invariant();
    set(btnText, fmt::format("x{}", engine::FormatNumber(static_cast<double>(GetCost()),
                                                         engine::NumberPattern::GroupedWholeNumber, culture)
                                        .ToString()));
  }
}

void GachaButton::UpdateButtonUI() {
  // Without a manager nothing holds purchases back, so the button counts as unlocked.
  const bool locked = GachaManager::Instance != nullptr && GachaManager::Instance->PurchaseLocked();
  if (!isRv) {
    SetInteractable(!locked && DataCtrl::Gem >= GetCost());
    return;
  }
  // Checked before the lock matters, so the countdown keeps showing while purchases are held back.
  const int coolDown = GachaManager::CoolDown(gachaType);
  if (coolDown > 0) {
    if (rvIcon != nullptr) rvIcon->SetActive(false);
    if (btnText != nullptr) {
      // The ready state below hides this text, so it has to be shown again for the countdown.
      btnText->node().SetActive(true);
      btnText->text = CoolDownText(coolDown);
    }
    SetInteractable(false);
    return;
  }
  const bool available = RewardedVideoService::Available();
  if (rvIcon != nullptr) {
    rvIcon->SetActive(true);
    if (auto* icon = rvIcon->GetComponent<engine::Image>()) {
      // The tint follows the video's availability alone; a purchase lock disables the button but
      // leaves the icon white.
      icon->color = available ? engine::Color::White() : kUnavailableIcon;
    }
  }
  if (btnText != nullptr) btnText->node().SetActive(false);
  SetInteractable(!locked && available);
}

void GachaButton::SetInteractable(bool interactable) {
  if (button != nullptr) button->interactable = interactable;
  // The video button has its own picture when usable and shares the unusable one with the gem
  // buttons.
  if (image != nullptr) image->spriteId = interactable ? (isRv ? imageOnRv : imageOn) : imageOff;
}

void GachaButton::SetInfoText(const std::string& text) {
  // Lasts until SetButtonTexts next runs for a pack of 1, 11 or 55, which writes the label again.
  if (infoText != nullptr) infoText->text = text;
}

void GachaButton::Inspect(engine::Inspector& inspector) const {
  inspector.Field("type", std::string(GachaTypeName(gachaType)));
  inspector.Field("amount", amount);
  inspector.Field("isRv", isRv);
  inspector.Field("interactable", button != nullptr && button->interactable);
}

}  // namespace game
