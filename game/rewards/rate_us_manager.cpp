/*
 * Shows the rating panel and sends the player to the game's store page. RateUsBtn opens the
 * address built from the device's app identifier, then closes the panel through the same toggle
 * that opens it.
 */
#include "game/rewards/rate_us_manager.h"

#include <fmt/format.h>

#include "engine/device/device.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/panel_on_off_manager.h"

namespace game {
namespace {

void PanelSound() {
  if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
}

bool Shown(const engine::Node* node) {
  return node != nullptr && node->activeSelf();
}

}  // namespace

RateUsManager::~RateUsManager() {
  if (Instance == this) Instance = nullptr;
}

void RateUsManager::Awake() {
  // The first manager stays; a later duplicate destroys its node, and its destructor leaves
  // Instance alone because it points elsewhere.
  if (Instance != nullptr && Instance != this) {
    node().Destroy();
    return;
  }
  Instance = this;
}

std::string RateUsManager::StoreUrl(const std::string& appId) {
  std::string url = std::string(kStoreHost) + kStorePath + "?id=";
  for (const char c : appId) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (plain) {
      url += c;
    } else {
      // A space becomes %20. The cast keeps bytes above 127 positive, so they give two hex digits
      // without a minus sign.
      url += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return url;
}

std::string RateUsManager::STORE_URL() const {
  const engine::Device* device = engine().device();
  return StoreUrl(device != nullptr ? device->AppIdentifier() : std::string());
}

void RateUsManager::RateUsPanelOnOff() {
  if (rateUsPanel == nullptr) return;
  if (Shown(rateUsPanel)) {
    rateUsPanel->SetActive(false);
    PanelSound();
    return;
  }
  // Runs before the panel is shown, so that closing the others cannot affect it.
  if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
  rateUsPanel->SetActive(true);
}

void RateUsManager::RateUsBtn() {
  PanelSound();
  if (engine::Device* device = engine().device()) device->OpenUrl(STORE_URL());
  RateUsPanelOnOff();
}

void RateUsManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("panelOpen", Shown(rateUsPanel));
}

}  // namespace game
