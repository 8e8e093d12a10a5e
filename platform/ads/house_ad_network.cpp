#include "platform/ads/house_ad_network.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace platform {
namespace {

bool NeverFills(std::string_view unitId) {
  return unitId.starts_with("fail-");
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(HouseAdNetworkSettings settings, engine::Random& random,
                               engine::Node& overlayParent)
    : settings_(std::move(settings)), random_(random) {
  settings_.videoSeconds = std::max(1, settings_.videoSeconds);
  if (!(settings_.loadSeconds >= 0)) settings_.loadSeconds = 0;
  if (!std::isfinite(settings_.revenuePerImpression) || settings_.revenuePerImpression < 0)
    settings_.revenuePerImpression = 0;

  // The overlay covers the whole canvas and takes the pointer, so nothing of the game can be tapped
  // through a running video.
  engine::Node& overlay = overlayParent.AddChild("adOverlay");
  auto& shade = overlay.AddComponent<engine::Image>("hud/shade");  // tinted by its colour
  shade.width = 720;
  shade.height = 1280;
  shade.color = engine::Color::Bytes(12, 10, 24, 250);
  shade.raycastTarget = true;
  engine::Node& title = overlay.AddChild("adTitle");
  title.localPosition = {0, 200, 0};
  title.AddComponent<engine::Text>(settings_.networkName).fontSize = 44;
  engine::Node& icon = overlay.AddChild("adVideoIcon");
  auto& iconImage = icon.AddComponent<engine::Image>("icon/video");
  iconImage.width = iconImage.height = 160;
  engine::Node& countdown = overlay.AddChild("adCountdown");
  countdown.localPosition = {0, -160, 0};
  countdownText_ = &countdown.AddComponent<engine::Text>();
  countdownText_->fontSize = 56;
  engine::Node& close = overlay.AddChild("adCloseBtn");
  close.localPosition = {270, 560, 0};
  auto& closeImage = close.AddComponent<engine::Image>("button/close");
  closeImage.width = closeImage.height = 100;
  closeImage.raycastTarget = true;
  auto& closeButton = close.AddComponent<engine::Button>();
  closeText_ = &close.AddChild("adCloseText").AddComponent<engine::Text>();
  closeText_->fontSize = 26;
  closeText_->node().localPosition = {0, -70, 0};
  closeClick_ = closeButton.OnClick().Subscribe([this] { Close(); });
  overlay.SetActive(false);
  overlay_ = &overlay;
}

HouseAdNetwork::~HouseAdNetwork() = default;

const HouseAdUnitSettings* HouseAdNetwork::SettingsOf(const std::string& unitId) const {
  for (const HouseAdUnitSettings& unit : settings_.units)
    if (unit.unitId == unitId) return &unit;
  return nullptr;
}

void HouseAdNetwork::Load(const std::string& unitId) {
  if (unitId.empty()) {
    OnLoadFailed.Raise(unitId, "no unit id");
    return;
  }
  Unit& unit = units_[unitId];
  if (unit.state != UnitState::Idle) return;
  const HouseAdUnitSettings* own = SettingsOf(unitId);
  unit.state = UnitState::Loading;
  unit.left = own != nullptr && own->loadSeconds >= 0 ? own->loadSeconds : settings_.loadSeconds;
  // The draw is taken when the load starts, so the order of loads (not of frames) decides the fills.
  if (NeverFills(unitId)) {
    unit.fills = false;
  } else if (own != nullptr) {
    unit.fills = own->fills;
  } else {
    unit.fills = settings_.fillRate >= 1 || random_.Value() < settings_.fillRate;
  }
}

bool HouseAdNetwork::IsReady(const std::string& unitId) const {
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.state == UnitState::Ready;
}

bool HouseAdNetwork::IsLoading(const std::string& unitId) const {
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.state == UnitState::Loading;
}

void HouseAdNetwork::Show(const std::string& unitId) {
  if (IsShowing()) {
    OnDisplayFailed.Raise(unitId, "another video is playing");
    return;
  }
  if (!IsReady(unitId)) {
    OnDisplayFailed.Raise(unitId, "no video is loaded");
    return;
  }
  units_[unitId].state = UnitState::Idle;  // a video is shown once
  showing_ = unitId;
  countdown_ = settings_.videoSeconds;
  rewarded_ = false;
  ++impressions_;
  overlay_->SetActive(true);
  UpdateOverlay();
  OnDisplayed.Raise(unitId);
  OnImpression.Raise(unitId,
                     HouseAdImpression{unitId, settings_.networkName, fmt::format("house-{}", impressions_),
                                       settings_.revenuePerImpression});
}

void HouseAdNetwork::Close() {
  if (!IsShowing()) return;
  const std::string unitId = std::exchange(showing_, {});
  overlay_->SetActive(false);
  OnClosed.Raise(unitId);
}

void HouseAdNetwork::Tick(double dt) {
  if (!(dt > 0)) return;
  // Finished loads are collected first: a handler may start new loads while they are reported.
  std::vector<std::pair<std::string, bool>> finished;
  for (auto& [id, unit] : units_) {
    if (unit.state != UnitState::Loading) continue;
    unit.left -= dt;
    if (unit.left > 1e-9) continue;
    unit.state = unit.fills ? UnitState::Ready : UnitState::Idle;
    finished.emplace_back(id, unit.fills);
  }
  for (const auto& [id, filled] : finished) {
    if (filled) {
      OnLoaded.Raise(id);
    } else {
      OnLoadFailed.Raise(id, "no fill");
    }
  }
  if (IsShowing() && !rewarded_) {
    countdown_ = std::max(0.0, countdown_ - dt);
    if (countdown_ <= 1e-9) {
      countdown_ = 0;
      rewarded_ = true;
      const std::string unitId = showing_;
      OnRewarded.Raise(unitId);
    }
    UpdateOverlay();
  }
}

void HouseAdNetwork::UpdateOverlay() {
  if (rewarded_) {
    countdownText_->text = "Reward earned";
    closeText_->text = "Close";
  } else {
    countdownText_->text = fmt::format("{}", static_cast<int>(std::ceil(countdown_ - 1e-9)));
    closeText_->text = "Skip";
  }
}

}  // namespace platform
