/*
 * Runs the life of one ad unit: load, optional delay and time limit, show, and the reports that
 * follow. The network's signals carry only a unit id, so each handler first filters for its own
 * unit and then acts according to _isLoading or _isShowing. Each outcome is passed on in turn to
 * analytics, to the optional shared callbacks and to the ad's own signals, with the show's
 * callback answered before the closing signal. Tick must be called regularly, since both the
 * delayed load and the time limit are counted from its dt.
 */
#include "halvex/mediation/hx_mediation_ad.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/log/log.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/mediation/hx_interstitial_ad.h"
#include "halvex/mediation/hx_mediation_callbacks.h"
#include "halvex/mediation/hx_rewarded_ad.h"
#include "halvex/mediation/hx_view_ad.h"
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
    // The formats that ParseRemote can produce all have a case above; the remaining enumerators
    // are reported as Undefined.
    default:
      return AdType::Undefined;
  }
}

platform::HouseAdFormat NetworkFormat(HXAdType type) {
  switch (type) {
    case HXAdType::Interstitial:
      return platform::HouseAdFormat::Interstitial;
    case HXAdType::AppOpen:
      return platform::HouseAdFormat::AppOpen;
    case HXAdType::Banner:
      return platform::HouseAdFormat::Banner;
    case HXAdType::MREC:
      return platform::HouseAdFormat::Mrec;
    default:
      return platform::HouseAdFormat::RewardedVideo;
  }
}

}  // namespace

std::unique_ptr<HXMediationAd> HXMediationAd::Create(HXAdUnit unit, platform::HouseAdNetwork& network,
                                                     HXMediationCallbacks* callbacks) {
  // The class chosen fixes how the ad behaves once closed, through ClosedAnswer. Banners and
  // rectangles share one class, and app-open ads take the default branch together with
  // interstitials.
  switch (unit.adType) {
    case HXAdType::Rewarded:
      return std::unique_ptr<HXMediationAd>(new HXRewardedAd(std::move(unit), network, callbacks));
    case HXAdType::Banner:
    case HXAdType::MREC:
      return std::unique_ptr<HXMediationAd>(new HXViewAd(std::move(unit), network, callbacks));
    default:
      return std::unique_ptr<HXMediationAd>(new HXInterstitialAd(std::move(unit), network, callbacks));
  }
}

HXMediationAd::~HXMediationAd() = default;

HXMediationAd::HXMediationAd(HXAdUnit unit, platform::HouseAdNetwork& network,
                             HXMediationCallbacks* callbacks)
    : network_(network), callbacks_(callbacks), unit_(std::move(unit)) {
  // The handlers capture `this`, so an ad must stay at its address while subscribed; Create hands
  // it out by unique_ptr, which keeps it in place when the owner's list grows.
  auto mine = [this](const std::string& id) { return id == unit_.unitId; };
  subscriptions_.push_back(network_.OnLoaded.Subscribe([this, mine](const std::string& id) {
    if (mine(id)) Loaded();
  }));
  subscriptions_.push_back(
      network_.OnLoadFailed.Subscribe([this, mine](const std::string& id, const std::string& error) {
        if (mine(id)) LoadFailed(error);
      }));
  subscriptions_.push_back(network_.OnDisplayed.Subscribe([this, mine](const std::string& id) {
    // Show sets _isShowing before it calls the network, so a display reported from inside that
    // call still passes this check.
    if (!mine(id) || !_isShowing) return;
    HXAnalytics::NewAdEvent(AdAction::Show, AnalyticsType(unit_.adType), showingAdInfo_.NetworkName,
                            showingAdInfo_.Placement);
    if (callbacks_ != nullptr)
      callbacks_->OnAdDisplayed.Raise(unit_.adType, showingAdInfo_.Placement, showingAdInfo_);
  }));
  subscriptions_.push_back(network_.OnClicked.Subscribe([this, mine](const std::string& id) {
    if (!mine(id) || !_isShowing) return;
    HXAnalytics::NewAdEvent(AdAction::Clicked, AnalyticsType(unit_.adType), showingAdInfo_.NetworkName,
                            showingAdInfo_.Placement);
    if (callbacks_ != nullptr)
      callbacks_->OnAdClicked.Raise(unit_.adType, showingAdInfo_.Placement, showingAdInfo_);
  }));
  subscriptions_.push_back(network_.OnImpression.Subscribe(
      [this, mine](const std::string& id, const platform::HouseAdImpression& impression) {
        if (!mine(id) || !_isShowing) return;
        // Until now the info held the network's general name from the load. Overwriting it here
        // makes later clicks and the dismissal name the network that really filled the ad. Only
        // the copy for this show changes, not loadedAdInfo_.
        showingAdInfo_.NetworkName = impression.networkName;
        showingAdInfo_.CreativeIdentifier = impression.creativeId;
        showingAdInfo_.Revenue = impression.revenue;
        showingAdInfo_.Personalised = impression.personalised;
        HXAnalytics::NewAdEvent(AdAction::Impression, AnalyticsType(unit_.adType), impression.networkName,
                                showingAdInfo_.Placement);
        // The revenue report of the impression: the lifetime value and the analytics services hear it.
        if (std::isfinite(impression.revenue) && impression.revenue > 0) {
          HXAnalytics::NewAdImpression({kMediationServiceName, impression.networkName, unit_.unitId,
                                        std::string(HXAdTypeName(unit_.adType)), impression.revenue});
        }
        if (callbacks_ != nullptr)
          callbacks_->OnAdImpression.Raise(unit_.adType, showingAdInfo_.Placement, showingAdInfo_);
      }));
  subscriptions_.push_back(network_.OnClosed.Subscribe([this, mine](const std::string& id) {
    if (!mine(id) || !_isShowing) return;
    engine::Log::Info("[HX Mediation] Ad Closed: {} ({}-{})", HXAdTypeName(unit_.adType),
                      showingAdInfo_.Placement, unit_.unitId);
    HXAnalytics::NewAdEvent(AdAction::Dismissed, AnalyticsType(unit_.adType), showingAdInfo_.NetworkName,
                            showingAdInfo_.Placement);
    // Cleared before anyone is told: IsReady and Load both refuse while the ad is showing, so a
    // listener that reloads this unit from its handler would otherwise get nothing.
    _isShowing = false;
    if (callbacks_ != nullptr)
      callbacks_->OnAdDismissed.Raise(unit_.adType, showingAdInfo_.Placement, showingAdInfo_);
    // The subclass decides what a close means to the caller; an interstitial answers true.
    Answer(ClosedAnswer());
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
        if (callbacks_ != nullptr)
          callbacks_->OnAdDisplayFailed.Raise(unit_.adType, showingAdInfo_.Placement, error);
        // An ad that was never displayed answers false whatever its format, without asking
        // ClosedAnswer.
        Answer(false);
        OnAdDisplayFailed.Raise(*this);
      }));
}

void HXMediationAd::Load() {
  // Cleared ahead of the early return, so a direct load cancels a waiting one and a delay that has
  // run out does not fire again on the next Tick.
  delay_ = -1;
  if (_isLoading || IsReady() || _isShowing) return;
  ++_adIteration;
  // Set before the network is asked, because Loaded and LoadFailed ignore reports while no load is
  // running, and an answer may come from inside the call.
  _isLoading = true;
  _timeToLoad = 0;
  network_.Load(unit_.unitId, NetworkFormat(unit_.adType));
}

void HXMediationAd::LoadWithDelay(double seconds) {
  if (_isLoading || IsReady() || _isShowing) return;
  // Any value from 0 up means a load is waiting, and -1 means none. A negative request becomes 0,
  // which loads on the next Tick.
  delay_ = std::max(0.0, seconds);
}

bool HXMediationAd::IsReady() const {
  // An ad on screen does not count as ready, whatever the network says about its unit.
  return !_isShowing && network_.IsReady(unit_.unitId);
}

void HXMediationAd::Tick(double dt) {
  if (delay_ >= 0) {
    delay_ -= dt;
    // The small tolerance absorbs rounding: twenty steps of 0.1 taken from a delay of 2 may leave
    // a tiny remainder, which would otherwise cost one more tick.
    if (delay_ <= 1e-9) Load();
  }
  if (!_isLoading) return;
  _timeToLoad += dt;
  // A negative limit switches the check off. With a limit of 15 the load fails on the tick that
  // brings _timeToLoad to 15, within rounding; a limit of 0 fails on the first tick that finds it
  // still loading.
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
  // Starts from an empty record so that no creative, revenue or placement of an earlier ad is
  // carried over.
  loadedAdInfo_ = HXAdInfo{};
  loadedAdInfo_.AdUnitIdentifier = unit_.unitId;
  loadedAdInfo_.AdFormat = std::string(HXAdTypeName(unit_.adType));
  loadedAdInfo_.NetworkName = network_.networkName();
  HXAnalytics::NewAdEvent(AdAction::Loaded, AnalyticsType(unit_.adType), network_.networkName(), "default");
  // The time is the sum of the ticks since the load began, so a fill that arrives before any tick
  // reports 0. The iteration goes up by one with each load actually started, not with calls that
  // Load turned away.
  HXAnalytics::NewDesignEvent("AdLoadingTime",
                              HXEventFields{{"type", std::string(HXAdTypeName(unit_.adType))},
                                            {"unitId", unit_.unitId},
                                            {"network", network_.networkName()},
                                            {"placement", std::string("default")},
                                            {"time", _timeToLoad},
                                            {"loadIteration", _adIteration}});
  if (callbacks_ != nullptr) callbacks_->OnAdLoaded.Raise(unit_.adType, loadedAdInfo_);
  OnAdLoaded.Raise(*this);
}

void HXMediationAd::LoadFailed(const std::string& error) {
  // After a time-out the flag is already down, so a failure the network reports later, with no new
  // load running, is not announced a second time.
  if (!_isLoading) return;
  _isLoading = false;
  engine::Log::Info("[HX Mediation] Ad failed to load: {} ({}) : {}", HXAdTypeName(unit_.adType),
                    unit_.unitId, error);
  HXAnalytics::NewAdEvent(AdAction::FailedShow, AnalyticsType(unit_.adType), network_.networkName(),
                          "fail_load");
  if (callbacks_ != nullptr) callbacks_->OnAdLoadFailed.Raise(unit_.adType, unit_.unitId, error);
  OnAdLoadFailed.Raise(*this);
}

void HXMediationAd::Show(const std::string& placementName, std::function<void(bool)> callback) {
  CurrentCallback = std::move(callback);
  // The show works on its own copy, so the placement and the impression's figures do not alter
  // what was recorded at load time.
  showingAdInfo_ = loadedAdInfo_;
  showingAdInfo_.Placement = placementName;
  _isShowing = true;
  Shown();
  // Comes last: callback, info and _isShowing must be in place before the network can report on
  // this show, since its handlers read all three.
  network_.Show(unit_.unitId);
}

void HXMediationAd::Answer(bool answer) {
  // Taken out first: the caller may show the next ad from inside its answer.
  std::function<void(bool)> callback = std::exchange(CurrentCallback, nullptr);
  // Empty when the show was given no callback or has already answered, so one show answers at most
  // once.
  if (callback) callback(answer);
}

}  // namespace halvex
