/*
 * Runs each ad unit as a small state machine: Load makes an idle unit loading and settles whether
 * it will fill, Tick turns it ready or back to idle, and Show spends it. The constructor builds
 * the nodes hidden, and showing, hiding and closing only switch them on and off. Full-screen ads
 * share one overlay, countdown and reward flag, while the banner and the rectangle each have a
 * View and can run beside them. Close, Hide and Tick update the state concerned before raising its
 * event, because a handler may call back in.
 */
#include "platform/ads/house_ad_network.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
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

// Defined by exclusion: a format added to the enum counts as full-screen until it is listed here.
bool IsFullScreen(HouseAdFormat format) {
  return format != HouseAdFormat::Banner && format != HouseAdFormat::Mrec;
}

std::string_view HouseAdFormatName(HouseAdFormat format) {
  switch (format) {
    case HouseAdFormat::Interstitial:
      return "Interstitial";
    case HouseAdFormat::AppOpen:
      return "App open";
    case HouseAdFormat::Banner:
      return "Banner";
    case HouseAdFormat::Mrec:
      return "MREC";
    case HouseAdFormat::RewardedVideo:
      break;
  }
  return "Rewarded video";
}

HouseAdNetwork::HouseAdNetwork(HouseAdNetworkSettings settings, engine::Random& random,
                               engine::Node& overlayParent)
    : settings_(std::move(settings)), random_(random) {
  // A countdown has to start above zero: Tick rewards a video only on the step that brings it down
  // to zero, so a length of 0 would never pay.
  settings_.videoSeconds = std::max(1, settings_.videoSeconds);
  settings_.interstitialSeconds = std::max(1, settings_.interstitialSeconds);
  // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
  if (!(settings_.loadSeconds >= 0)) settings_.loadSeconds = 0;
  if (!std::isfinite(settings_.revenuePerImpression) || settings_.revenuePerImpression < 0)
    settings_.revenuePerImpression = 0;

  // Built before the overlay, so a full-screen ad draws (and takes the pointer) over them.
  banner_ = BuildView(overlayParent, "adBanner", 720, 110, -585);
  mrec_ = BuildView(overlayParent, "adMrec", 600, 500, -150);

  // The overlay covers the whole canvas and takes the pointer, so nothing of the game can be tapped
  // through a running ad.
  engine::Node& overlay = overlayParent.AddChild("adOverlay");
  auto& shade = overlay.AddComponent<engine::Image>("hud/shade");  // tinted by its colour
  shade.width = 720;
  shade.height = 1280;
  shade.color = engine::Color::Bytes(12, 10, 24, 250);
  shade.raycastTarget = true;
  engine::Node& title = overlay.AddChild("adTitle");
  title.localPosition = {0, 200, 0};
  title.AddComponent<engine::Text>(settings_.networkName).fontSize = 44;
  engine::Node& format = overlay.AddChild("adFormat");
  format.localPosition = {0, 280, 0};
  formatText_ = &format.AddComponent<engine::Text>();
  formatText_->fontSize = 28;
  // The creative itself: tapping it is the ad's click.
  engine::Node& icon = overlay.AddChild("adVideoIcon");
  auto& iconImage = icon.AddComponent<engine::Image>("icon/video");
  iconImage.width = iconImage.height = 160;
  iconImage.raycastTarget = true;
  // The handler gets a copy of the id, since it may close the ad and thereby empty showing_.
  creativeClick_ = icon.AddComponent<engine::Button>().OnClick().Subscribe([this] {
    if (IsShowing()) OnClicked.Raise(std::string(showing_));
  });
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

// Builds a hidden view and returns it by value. The local View is gone by the time of a tap, so
// the click handler keeps the node's name and looks up the member then; the name "adBanner" must
// therefore match the one the constructor passes.
HouseAdNetwork::View HouseAdNetwork::BuildView(engine::Node& parent, const char* name, float width,
                                               float height, float y) {
  View view;
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {0, y, 0};
  auto& back = node.AddComponent<engine::Image>("hud/shade");
  back.width = width;
  back.height = height;
  back.color = engine::Color::Bytes(36, 32, 60, 240);
  back.raycastTarget = true;
  view.label = &node.AddChild(std::string(name) + "Text").AddComponent<engine::Text>();
  view.label->fontSize = 26;
  view.click = node.AddComponent<engine::Button>().OnClick().Subscribe([this, name = std::string(name)] {
    const View& clicked = name == "adBanner" ? banner_ : mrec_;
    if (!clicked.showing.empty()) OnClicked.Raise(std::string(clicked.showing));
  });
  node.SetActive(false);
  view.node = &node;
  return view;
}

// Every format but Mrec maps to the banner, so callers rule out full-screen formats first.
HouseAdNetwork::View& HouseAdNetwork::ViewOf(HouseAdFormat format) {
  return format == HouseAdFormat::Mrec ? mrec_ : banner_;
}

// Losing personalisation erases the stored id, and regaining it does not bring the id back:
// SetUserId has to be called again.
void HouseAdNetwork::SetUserConsent(bool granted) {
  userConsent_ = granted;
  if (!Personalised()) userId_.clear();
}

void HouseAdNetwork::SetDoNotSell(bool doNotSell) {
  doNotSell_ = doNotSell;
  if (!Personalised()) userId_.clear();
}

// Call this after the consent setters. With the initial flags (no consent, do not sell) any id is
// dropped.
void HouseAdNetwork::SetUserId(std::string userId) {
  // Without consent the network has no business knowing who watches.
  userId_ = Personalised() ? std::move(userId) : std::string();
}

// Returns the first entry with this id, so a later duplicate has no effect, or null when the unit
// has no settings of its own.
const HouseAdUnitSettings* HouseAdNetwork::SettingsOf(const std::string& unitId) const {
  for (const HouseAdUnitSettings& unit : settings_.units)
    if (unit.unitId == unitId) return &unit;
  return nullptr;
}

// An empty id fails within this call; any other outcome is reported by a later Tick, even with a
// load time of 0.
void HouseAdNetwork::Load(const std::string& unitId, HouseAdFormat format) {
  if (unitId.empty()) {
    OnLoadFailed.Raise(unitId, "no unit id");
    return;
  }
  Unit& unit = units_[unitId];
  if (unit.state != UnitState::Idle) return;
  const HouseAdUnitSettings* own = SettingsOf(unitId);
  unit.state = UnitState::Loading;
  unit.format = format;
  unit.left = own != nullptr && own->loadSeconds >= 0 ? own->loadSeconds : settings_.loadSeconds;
  // The draw is taken when the load starts, so the order of loads (not of frames) decides the fills.
  if (NeverFills(unitId)) {
    unit.fills = false;
  } else if (own != nullptr) {
    unit.fills = own->fills;
  } else {
    // Only this branch can draw a number, and a rate of 1 or more skips the draw. Giving a unit
    // its own setting therefore shifts the draws of the units loaded after it.
    unit.fills = settings_.fillRate >= 1 || random_.Value() < settings_.fillRate;
  }
}

// Uses find rather than operator[], so that asking about an unknown unit does not add it to the
// map.
bool HouseAdNetwork::IsReady(const std::string& unitId) const {
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.state == UnitState::Ready;
}

bool HouseAdNetwork::IsLoading(const std::string& unitId) const {
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.state == UnitState::Loading;
}

// Places with nothing on screen hold an empty string, which an empty id would otherwise match.
bool HouseAdNetwork::IsShowing(const std::string& unitId) const {
  return !unitId.empty() && (showing_ == unitId || banner_.showing == unitId || mrec_.showing == unitId);
}

void HouseAdNetwork::Show(const std::string& unitId) {
  if (!IsReady(unitId)) {
    OnDisplayFailed.Raise(unitId, "no ad is loaded");
    return;
  }
  const HouseAdFormat format = units_[unitId].format;
  // This check comes before the unit is spent, so the refused ad stays ready and can be shown
  // later.
  if (IsFullScreen(format) && IsShowing()) {
    OnDisplayFailed.Raise(unitId, "another ad is playing");
    return;
  }
  units_[unitId].state = UnitState::Idle;  // an ad is shown once
  if (!IsFullScreen(format)) {
    View& view = ViewOf(format);
    // The old ad is reported as closed before the new one is displayed. This also holds when the
    // same unit was reloaded and replaces itself.
    if (!view.showing.empty()) Hide(view.showing);
    view.showing = unitId;
    view.label->text = fmt::format("{} - {}", settings_.networkName, Personalised() ? "Ad" : "Ad (standard)");
    view.node->SetActive(true);
    OnDisplayed.Raise(unitId);
    Impression(unitId, format);
    return;
  }
  showing_ = unitId;
  showingFormat_ = format;
  countdown_ =
      format == HouseAdFormat::RewardedVideo ? settings_.videoSeconds : settings_.interstitialSeconds;
  // Left over from an earlier video, this flag would keep Tick from running the new countdown.
  rewarded_ = false;
  formatText_->text = std::string(HouseAdFormatName(format));
  overlay_->SetActive(true);
  // Puts the starting number on screen without waiting for the next Tick.
  UpdateOverlay();
  OnDisplayed.Raise(unitId);
  Impression(unitId, format);
}

// Consent is read when the ad is shown, not when it was loaded. One counter serves both creative
// pools, so ids may run house-1, house-np-2, house-3.
void HouseAdNetwork::Impression(const std::string& unitId, HouseAdFormat format) {
  ++impressions_;
  const bool personalised = Personalised();
  // A non-personalised fill is chosen without anything known of the player: another creative pool.
  const std::string creative =
      personalised ? fmt::format("house-{}", impressions_) : fmt::format("house-np-{}", impressions_);
  engine::Log::Info("[HouseAds] {} impression of {} ({}): {}", HouseAdFormatName(format), unitId,
                    personalised ? "personalised" : "non-personalised", creative);
  OnImpression.Raise(unitId, HouseAdImpression{unitId, settings_.networkName, creative,
                                               settings_.revenuePerImpression, format, personalised});
}

void HouseAdNetwork::Hide(const std::string& unitId) {
  const std::string id = unitId;  // may be the view's own text, cleared below
  for (View* view : {&banner_, &mrec_}) {
    // Without the empty check, an empty id would match an unused view and report a close for no
    // unit.
    if (id.empty() || view->showing != id) continue;
    view->showing.clear();
    view->node->SetActive(false);
    OnClosed.Raise(id);
  }
}

void HouseAdNetwork::Close() {
  if (!IsShowing()) return;
  // Emptying showing_ first lets an OnClosed handler show the next full-screen ad, and makes a
  // second Close do nothing.
  const std::string unitId = std::exchange(showing_, {});
  overlay_->SetActive(false);
  OnClosed.Raise(unitId);
}

void HouseAdNetwork::Tick(double dt) {
  if (!(dt > 0)) return;
  // Finished loads are collected first: a handler may start new loads while they are reported.
  std::vector<std::pair<std::string, bool>> finished;
  // The map is walked in id order, so loads finishing in the same Tick are reported by id, not in
  // the order they were started.
  for (auto& [id, unit] : units_) {
    if (unit.state != UnitState::Loading) continue;
    unit.left -= dt;
    // The tolerance absorbs rounding: taking 0.1 from 1 ten times leaves about 1e-16 instead of 0,
    // which would cost an extra Tick.
    if (unit.left > 1e-9) continue;
    // A load without a fill goes back to idle, so the unit can be loaded again, even from the
    // failure handler.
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
  if (IsShowing() && !rewarded_ && countdown_ > 0) {
    countdown_ = std::max(0.0, countdown_ - dt);
    if (countdown_ <= 1e-9) {
      countdown_ = 0;
      // Only a video pays; an interstitial simply ends and waits for its close.
      if (showingFormat_ == HouseAdFormat::RewardedVideo) {
        rewarded_ = true;
        // Copied because a reward handler may call Close, which empties showing_.
        const std::string unitId = showing_;
        OnRewarded.Raise(unitId);
      }
    }
    UpdateOverlay();
  }
}

// Derives the texts from showingFormat_, countdown_ and rewarded_, so it has to run after they
// change. The close button works throughout; only its label differs.
void HouseAdNetwork::UpdateOverlay() {
  if (showingFormat_ != HouseAdFormat::RewardedVideo) {
    countdownText_->text =
        countdown_ > 0 ? fmt::format("{}", static_cast<int>(std::ceil(countdown_ - 1e-9))) : std::string();
    closeText_->text = "Close";
  } else if (rewarded_) {
    countdownText_->text = "Reward earned";
    closeText_->text = "Close";
  } else {
    // Rounds up, so 2.5 seconds left reads 3; subtracting the tolerance keeps a tiny rounding
    // excess over 2 from reading 3 as well.
    countdownText_->text = fmt::format("{}", static_cast<int>(std::ceil(countdown_ - 1e-9)));
    closeText_->text = "Skip";
  }
}

}  // namespace platform
