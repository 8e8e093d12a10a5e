#include "halvex/mediation/hx_mediation_ad.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "halvex/analytics/hx_analytics.h"
#include "platform/ads/house_ad_network.h"

namespace halvex {
namespace {

AdType AnalyticsType(HXAdType type) {
  switch (type) {
    case HXAdType::Rewarded:
      return AdType::RewardedVideo;
    case HXAdType::Interstitial:
      return AdType::Interstitial;
    case HXAdType::Banner:
      return AdType::Banner;
    case HXAdType::MREC:
      return AdType::MREC;
    case HXAdType::AppOpen:
      return AdType::AppOpen;
    default:
      return AdType::Undefined;
  }
}

}  // namespace

HXMediationAd::HXMediationAd(HXAdUnit unit, platform::HouseAdNetwork& network)
    : unit_(std::move(unit)), network_(network) {
  auto mine = [this](const std::string& id) { return id == unit_.unitId; };
  subscriptions_.push_back(network_.OnLoaded.Subscribe([this, mine](const std::string& id) {
    if (mine(id)) Loaded();
  }));
  subscriptions_.push_back(
      network_.OnLoadFailed.Subscribe([this, mine](const std::string& id, const std::string& error) {
        if (mine(id)) LoadFailed(error);
      }));
  subscriptions_.push_back(network_.OnDisplayed.Subscribe([this, mine](const std::string& id) {
    if (!mine(id) || !_isShowing) return;
    HXAnalytics::NewAdEvent(AdAction::Show, AnalyticsType(unit_.adType), showingAdInfo_.NetworkName,
                            showingAdInfo_.Placement);
  }));
  subscriptions_.push_back(network_.OnImpression.Subscribe(
      [this, mine](const std::string& id, const platform::HouseAdImpression& impression) {
        if (!mine(id) || !_isShowing) return;
        showingAdInfo_.NetworkName = impression.networkName;
        showingAdInfo_.CreativeIdentifier = impression.creativeId;
        showingAdInfo_.Revenue = impression.revenue;
        HXAnalytics::NewAdEvent(AdAction::Impression, AnalyticsType(unit_.adType), impression.networkName,
                                showingAdInfo_.Placement);
        OnImpression.Raise(showingAdInfo_.Placement, showingAdInfo_);
      }));
  subscriptions_.push_back(network_.OnRewarded.Subscribe([this, mine](const std::string& id) {
    if (!mine(id) || !_isShowing || unit_.adType != HXAdType::Rewarded) return;
    engine::Log::Info("[HX Mediation] Reward Received for {} - {}", showingAdInfo_.Placement, unit_.unitId);
    HXAnalytics::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, showingAdInfo_.NetworkName,
                            showingAdInfo_.Placement);
    hasBeenRewarded_ = true;
  }));
  subscriptions_.push_back(network_.OnClosed.Subscribe([this, mine](const std::string& id) {
    if (!mine(id) || !_isShowing) return;
    engine::Log::Info("[HX Mediation] Ad Closed: {} ({}-{})", HXAdTypeName(unit_.adType),
                      showingAdInfo_.Placement, unit_.unitId);
    HXAnalytics::NewAdEvent(AdAction::Dismissed, AnalyticsType(unit_.adType), showingAdInfo_.NetworkName,
                            showingAdInfo_.Placement);
    _isShowing = false;
    Answer(hasBeenRewarded_);
    OnAdClosed.Raise(*this);
  }));
  subscriptions_.push_back(
      network_.OnDisplayFailed.Subscribe([this, mine](const std::string& id, const std::string& error) {
        if (!mine(id) || !_isShowing) return;
        engine::Log::Warning("[HX Mediation] Ad failed to display: {} ({}) : {}", HXAdTypeName(unit_.adType),
                             unit_.unitId, error);
        HXAnalytics::NewAdEvent(AdAction::FailedShow, AnalyticsType(unit_.adType), network_.networkName(),
                                showingAdInfo_.Placement);
        _isShowing = false;
        Answer(false);
        OnAdDisplayFailed.Raise(*this);
      }));
}

void HXMediationAd::Load() {
  delay_ = -1;
  if (_isLoading || IsReady() || _isShowing) return;
  ++_adIteration;
  _isLoading = true;
  _timeToLoad = 0;
  network_.Load(unit_.unitId);
}

void HXMediationAd::LoadWithDelay(double seconds) {
  if (_isLoading || IsReady() || _isShowing) return;
  delay_ = std::max(0.0, seconds);
}

bool HXMediationAd::IsReady() const {
  return !_isShowing && network_.IsReady(unit_.unitId);
}

void HXMediationAd::Tick(double dt) {
  if (delay_ >= 0) {
    delay_ -= dt;
    if (delay_ <= 1e-9) Load();
  }
  if (!_isLoading) return;
  _timeToLoad += dt;
  if (unit_.timeout >= 0 && _timeToLoad >= unit_.timeout - 1e-9) {
    // The network may still fill it later; that late fill is ignored until the next load asks again.
    _interrupted = true;
    LoadFailed("load timed out");
  }
}

void HXMediationAd::Loaded() {
  if (!_isLoading) {
    if (_interrupted) _interrupted = false;  // a fill after the time limit: ready for the next show
    return;
  }
  _isLoading = false;
  hasBeenRewarded_ = false;
  loadedAdInfo_ = HXAdInfo{
      unit_.unitId, std::string(HXAdTypeName(unit_.adType)), network_.networkName(), "", "", 0, "exact", ""};
  HXAnalytics::NewAdEvent(AdAction::Loaded, AnalyticsType(unit_.adType), network_.networkName(), "default");
  HXAnalytics::NewDesignEvent("AdLoadingTime",
                              HXEventFields{{"type", std::string(HXAdTypeName(unit_.adType))},
                                            {"unitId", unit_.unitId},
                                            {"network", network_.networkName()},
                                            {"placement", std::string("default")},
                                            {"time", _timeToLoad},
                                            {"loadIteration", _adIteration}});
  OnAdLoaded.Raise(*this);
}

void HXMediationAd::LoadFailed(const std::string& error) {
  if (!_isLoading) return;
  _isLoading = false;
  engine::Log::Info("[HX Mediation] Ad failed to load: {} ({}) : {}", HXAdTypeName(unit_.adType),
                    unit_.unitId, error);
  HXAnalytics::NewAdEvent(AdAction::FailedShow, AnalyticsType(unit_.adType), network_.networkName(),
                          "fail_load");
  OnAdLoadFailed.Raise(*this);
}

void HXMediationAd::Show(const std::string& placementName, std::function<void(bool)> callback) {
  CurrentCallback = std::move(callback);
  hasBeenRewarded_ = false;
  showingAdInfo_ = loadedAdInfo_;
  showingAdInfo_.Placement = placementName;
  _isShowing = true;
  network_.Show(unit_.unitId);
}

void HXMediationAd::Answer(bool rewarded) {
  // Taken out first: the caller may show the next ad from inside its answer.
  std::function<void(bool)> callback = std::exchange(CurrentCallback, nullptr);
  if (callback) callback(rewarded);
}

}  // namespace halvex
