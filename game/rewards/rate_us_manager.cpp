/*
 * Toggles the rating panel between its invitation and its no-store notice, and builds the address
 * that the rate button opens. RateUsPanelOnOff both opens and closes the panel, and opening
 * restores the invitation, so a notice left by an earlier tap does not linger. RateUsBtn asks
 * STORE_URL for the address: an empty one brings up the notice and leaves the panel open, while
 * any other goes to the device and the panel is toggled shut.
 */
#include "game/rewards/rate_us_manager.h"

#include <cctype>
#include <string_view>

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

void Show(engine::Node* node, bool on) {
  if (node != nullptr && node->activeSelf() != on) node->SetActive(on);
}

// A query value as it may stand in an address: unreserved characters kept, every other byte escaped.
std::string QueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    // A plain char may be signed; isalnum needs a non-negative value, and the shift below needs 0
    // to 255 to stay inside kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High half first: a space is 0x20, so it becomes %20.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace

RateUsManager::~RateUsManager() {
  // A duplicate destroyed from Awake must leave the first copy registered.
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
  std::string store = services != nullptr ? services->settings().storeUrl : std::string();
  while (!store.empty() && store.back() == '/') store.pop_back();
  // A setting made only of slashes has been stripped to nothing by now and counts as no store too.
  if (store.empty()) return {};
  // A bare host name means the store's secure site.
  if (store.find("://") == std::string::npos) store.insert(0, "https://");
  const engine::Device* device = engine().device();
  const std::string package =
      device != nullptr ? device->AppIdentifier() : std::string(engine::kAppIdentifier);
  return store + kStorePagePath + "?" + kStorePageQueryKey + "=" + QueryValue(package);
}

void RateUsManager::ShowNoStorePage(bool on) {
  Show(rateUsText, !on);
  Show(rateButton, !on);
  Show(noStorePageText, on);
}

void RateUsManager::RateUsPanelOnOff() {
  if (rateUsPanel == nullptr) return;
  if (Shown(rateUsPanel)) {
    rateUsPanel->SetActive(false);
    PanelSound();
    return;
  }
  if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
  ShowNoStorePage(false);
  rateUsPanel->SetActive(true);
}

void RateUsManager::RateUsBtn() {
  PanelSound();
  const std::string url = STORE_URL();
  if (url.empty()) {
    // Nothing to open: the prompt says so and keeps only its close button, rather than closing as if
    // the page had opened.
    engine::Log::Warning("[RATE US] No store page is set (store_url): nothing to open");
    ShowNoStorePage(true);
    return;
  }
  if (engine::Device* device = engine().device()) device->OpenUrl(url);
  // The panel is open when its button is tapped, so the toggle closes it.
  RateUsPanelOnOff();
}

void RateUsManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("panelOpen", Shown(rateUsPanel));
  inspector.Field("noStorePage", Shown(noStorePageText));
}

}  // namespace game
