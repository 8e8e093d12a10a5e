#include "game/rewards/rate_us_manager.h"

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "platform/platform.h"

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
  if (Instance != nullptr && Instance != this) {
    node().Destroy();
    return;
  }
  Instance = this;
}

std::string RateUsManager::STORE_URL() const {
  const platform::Platform* services = platform::Platform::Current();
  return services != nullptr ? services->settings().storeUrl : std::string();
}

void RateUsManager::RateUsPanelOnOff() {
  if (rateUsPanel == nullptr) return;
  if (Shown(rateUsPanel)) {
    rateUsPanel->SetActive(false);
    PanelSound();
    return;
  }
  if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
  rateUsPanel->SetActive(true);
}

void RateUsManager::RateUsBtn() {
  PanelSound();
  const std::string url = STORE_URL();
  if (url.empty()) {
    engine::Log::Warning("[RATE US] No store page is set (store_url): nothing to open");
  } else if (engine::Device* device = engine().device()) {
    device->OpenUrl(url);
  }
  RateUsPanelOnOff();
}

void RateUsManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("panelOpen", Shown(rateUsPanel));
}

}  // namespace game
