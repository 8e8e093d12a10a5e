#pragma once
// One ad unit as the mediation drives it over the ad network: loading (with its time limit and load
// timer), the shown ad and its placement, and the answer to the caller of a show. Rewarded ads answer
// true only when the network reported the reward before the ad closed.

#include <functional>
#include <string>

#include "engine/event/event.h"
#include "halvex/mediation/hx_ad_info.h"
#include "halvex/mediation/hx_ad_unit.h"

namespace platform {
class HouseAdNetwork;
}

namespace halvex {

class HXMediationAd {
 public:
  HXMediationAd(HXAdUnit unit, platform::HouseAdNetwork& network);
  HXMediationAd(const HXMediationAd&) = delete;
  HXMediationAd& operator=(const HXMediationAd&) = delete;

  engine::Event<HXMediationAd&> OnAdLoaded;
  engine::Event<HXMediationAd&> OnAdLoadFailed;
  engine::Event<HXMediationAd&> OnAdClosed;
  engine::Event<HXMediationAd&> OnAdDisplayFailed;
  // The placement it was shown for and the impression's figures.
  engine::Event<const std::string&, const HXAdInfo&> OnImpression;

  const HXAdUnit& unit() const { return unit_; }
  const std::string& AdUnitId() const { return unit_.unitId; }
  const HXAdInfo& LoadedAdInfo() const { return loadedAdInfo_; }
  const HXAdInfo& ShowingAdInfo() const { return showingAdInfo_; }
  int adIteration() const { return _adIteration; }
  bool hasBeenRewarded() const { return hasBeenRewarded_; }

  void Load();
  // A load after `seconds` of game time (the waterfall's back-off); a load asked for meanwhile wins.
  void LoadWithDelay(double seconds);
  void Show(const std::string& placementName, std::function<void(bool)> callback);
  bool IsReady() const;
  bool IsLoading() const { return _isLoading || delay_ >= 0; }
  bool IsShowing() const { return _isShowing; }
  // Game time: the load timer, the time limit and a delayed load.
  void Tick(double dt);

 private:
  void Loaded();
  void LoadFailed(const std::string& error);
  void Answer(bool rewarded);

  HXAdUnit unit_;
  platform::HouseAdNetwork& network_;
  HXAdInfo loadedAdInfo_, showingAdInfo_;
  std::function<void(bool)> CurrentCallback;
  int _adIteration = 0;
  double _timeToLoad = 0;
  double delay_ = -1;
  bool _isLoading = false, _isShowing = false, _interrupted = false;
  bool hasBeenRewarded_ = false;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace halvex
