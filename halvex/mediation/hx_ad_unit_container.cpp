/*
 * Runs the waterfall by reacting to the events of its ads: a failed load moves on to the next
 * unit, a close or a failed display refills from the top. Time enters through Tick, which can end
 * a load or start a delayed one and so call back into these handlers. _currentIndex marks the unit
 * the pass has reached, _cycle counts the passes without a fill, and _showRequested with
 * currentPlacement remembers what a later load should put on screen.
 */
#include "halvex/mediation/hx_ad_unit_container.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace halvex {

HXAdUnitContainer::HXAdUnitContainer(HXAdType type, std::vector<HXAdUnit> unitsInOrder,
                                     platform::HouseAdNetwork& network, HXMediationCallbacks* callbacks)
    : adType_(type) {
  for (HXAdUnit& unit : unitsInOrder) {
    engine::Log::Info("[HX Mediation] Ad initialized: {} ({}) : {}", HXAdTypeName(type), unit.prio,
                      unit.unitId);
    unit.adType = type;
    ads_.push_back(HXMediationAd::Create(std::move(unit), network, callbacks));
    // The reference stays valid while ads_ grows, because the vector holds pointers and the ads
    // themselves do not move.
    HXMediationAd& ad = *ads_.back();
    subscriptions_.push_back(ad.OnAdLoaded.Subscribe([this](HXMediationAd& loaded) { OnLoaded(loaded); }));
    subscriptions_.push_back(ad.OnAdLoadFailed.Subscribe([this](HXMediationAd&) { OnLoadFailed(); }));
    subscriptions_.push_back(ad.OnAdClosed.Subscribe([this](HXMediationAd&) {
      _showRequested = false;
      LoadFirst();
    }));
    subscriptions_.push_back(ad.OnAdDisplayFailed.Subscribe([this](HXMediationAd&) {
      _showRequested = false;
      LoadFirst();
    }));
  }
}

void HXAdUnitContainer::Load(size_t index) {
  _currentIndex = index;
  ads_[index]->Load();
}

void HXAdUnitContainer::LoadFirst() {
  if (ads_.empty()) return;
  _cycle = 0;
  _currentIndex = 0;
  // IsLoading also counts a delayed load, so a first unit waiting out its back-off is passed over
  // here in favour of the next free one.
  if (ads_[0]->IsLoading() || ads_[0]->IsReady()) {
    LoadNext();
  } else {
    Load(0);
  }
}

void HXAdUnitContainer::LoadNext() {
  if (ads_.empty()) return;
  size_t next = _currentIndex + 1;
  while (next < ads_.size() && (ads_[next]->IsLoading() || ads_[next]->IsReady())) ++next;
  if (next < ads_.size()) {
    Load(next);
    return;
  }
  // A whole pass without a fill: wait longer each pass, up to the cap, and start from the top.
  ++_cycle;
  // Back at unit 0, so that a failure of the delayed load carries on with unit 1.
  _currentIndex = 0;
  // Pass 1 waits 2 s, pass 5 waits 32 s, and from pass 6 on it is 64 s.
  const double delay = std::min(kMaxBackOffSeconds, std::pow(2.0, std::min(_cycle, 30)));
  engine::Log::Info("[HX Mediation] {}: no unit filled, next pass in {} s", HXAdTypeName(adType_), delay);
  ads_[0]->LoadWithDelay(delay);
}

void HXAdUnitContainer::ForceLoad() {
  // Without this LoadFirst would take the waiting first unit for a loading one and skip it.
  for (auto& ad : ads_) ad->CancelDelayedLoad();
  LoadFirst();
}

// Only a banner or rectangle waits on screen for its fill; a full-screen ad shown unasked would take
// the game away from the player.
void HXAdUnitContainer::OnLoaded(HXMediationAd& ad) {
  const bool view = adType_ == HXAdType::Banner || adType_ == HXAdType::MREC;
  if (view && _showRequested && !IsShowing()) ad.Show(currentPlacement, nullptr);
}

void HXAdUnitContainer::OnLoadFailed() {
  // With an ad in hand the pass stops here; the next close or failed display starts it again.
  if (IsReady() || IsShowing()) return;
  LoadNext();
}

bool HXAdUnitContainer::IsReady() const {
  return std::any_of(ads_.begin(), ads_.end(), [](const auto& ad) { return ad->IsReady(); });
}

bool HXAdUnitContainer::IsShowing() const {
  return std::any_of(ads_.begin(), ads_.end(), [](const auto& ad) { return ad->IsShowing(); });
}

bool HXAdUnitContainer::Show(const std::string& placementName, std::function<void(bool)> callback) {
  for (auto& ad : ads_) {
    if (!ad->IsReady()) continue;
    currentPlacement = placementName;
    // Set before the ad is shown, so that a display failure reported from inside Show can still
    // clear it.
    _showRequested = true;
    ad->Show(placementName, std::move(callback));
    return true;
  }
  return false;
}

bool HXAdUnitContainer::RequestShow(const std::string& placementName) {
  currentPlacement = placementName;
  _showRequested = true;
  if (IsShowing()) return true;
  for (auto& ad : ads_) {
    if (!ad->IsReady()) continue;
    ad->Show(placementName, nullptr);
    // Asked of the ad again, because the display may already have failed inside Show.
    return ad->IsShowing();
  }
  return false;
}

void HXAdUnitContainer::Hide() {
  _showRequested = false;
  for (auto& ad : ads_)
    if (ad->IsShowing()) ad->Hide();
}

void HXAdUnitContainer::Tick(double dt) {
  for (auto& ad : ads_) ad->Tick(dt);
}

}  // namespace halvex
