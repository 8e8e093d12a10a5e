#include "halvex/mediation/hx_ad_unit_container.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace halvex {

HXAdUnitContainer::HXAdUnitContainer(HXAdType type, std::vector<HXAdUnit> unitsInOrder,
                                     platform::HouseAdNetwork& network)
    : adType_(type) {
  for (HXAdUnit& unit : unitsInOrder) {
    engine::Log::Info("[HX Mediation] Ad initialized: {} ({}) : {}", HXAdTypeName(type), unit.prio,
                      unit.unitId);
    unit.adType = type;
    ads_.push_back(std::make_unique<HXMediationAd>(std::move(unit), network));
    HXMediationAd& ad = *ads_.back();
    subscriptions_.push_back(ad.OnAdLoadFailed.Subscribe([this](HXMediationAd&) { OnLoadFailed(); }));
    subscriptions_.push_back(ad.OnAdClosed.Subscribe([this](HXMediationAd&) {
      _showRequested = false;
      LoadFirst();
    }));
    subscriptions_.push_back(ad.OnAdDisplayFailed.Subscribe([this](HXMediationAd&) {
      _showRequested = false;
      LoadFirst();
    }));
    subscriptions_.push_back(ad.OnImpression.Subscribe(
        [this](const std::string& placement, const HXAdInfo& info) { OnImpression.Raise(placement, info); }));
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
  _currentIndex = 0;
  const double delay = std::min(kMaxBackOffSeconds, std::pow(2.0, std::min(_cycle, 30)));
  engine::Log::Info("[HX Mediation] {}: no unit filled, next pass in {} s", HXAdTypeName(adType_), delay);
  ads_[0]->LoadWithDelay(delay);
}

void HXAdUnitContainer::OnLoadFailed() {
  if (IsReady() || AnyShowing()) return;
  LoadNext();
}

bool HXAdUnitContainer::IsReady() const {
  return std::any_of(ads_.begin(), ads_.end(), [](const auto& ad) { return ad->IsReady(); });
}

bool HXAdUnitContainer::AnyShowing() const {
  return std::any_of(ads_.begin(), ads_.end(), [](const auto& ad) { return ad->IsShowing(); });
}

bool HXAdUnitContainer::Show(const std::string& placementName, std::function<void(bool)> callback) {
  for (auto& ad : ads_) {
    if (!ad->IsReady()) continue;
    currentPlacement = placementName;
    _showRequested = true;
    ad->Show(placementName, std::move(callback));
    return true;
  }
  return false;
}

void HXAdUnitContainer::Tick(double dt) {
  for (auto& ad : ads_) ad->Tick(dt);
}

}  // namespace halvex
