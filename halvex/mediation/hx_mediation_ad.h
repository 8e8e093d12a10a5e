#pragma once
// One ad unit as the mediation drives it over the ad network: loading (with its time limit and load
// timer), the shown ad and its placement, the facade's events and ad analytics of each step, and the
// answer to the caller of a show. Each format's kind says what a close answers and whether the game may
// take the ad off screen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "halvex/mediation/hx_ad_info.h"
#include "halvex/mediation/hx_ad_unit.h"

namespace platform {
class HouseAdNetwork;
}

namespace halvex {

class HXMediationCallbacks;

class HXMediationAd {
 public:
  // The kind for the unit's format. `callbacks` (may be null) hears every step of the ad.
  static std::unique_ptr<HXMediationAd> Create(HXAdUnit unit, platform::HouseAdNetwork& network,
                                               HXMediationCallbacks* callbacks);
  virtual ~HXMediationAd();
  HXMediationAd(const HXMediationAd&) = delete;
  HXMediationAd& operator=(const HXMediationAd&) = delete;

  engine::Event<HXMediationAd&> OnAdLoaded;
  engine::Event<HXMediationAd&> OnAdLoadFailed;
  engine::Event<HXMediationAd&> OnAdClosed;
  engine::Event<HXMediationAd&> OnAdDisplayFailed;

  const HXAdUnit& unit() const { return unit_; }
  HXAdType adType() const { return unit_.adType; }
  const std::string& AdUnitId() const { return unit_.unitId; }
  const HXAdInfo& LoadedAdInfo() const { return loadedAdInfo_; }
  const HXAdInfo& ShowingAdInfo() const { return showingAdInfo_; }
  int adIteration() const { return _adIteration; }

  void Load();
  // A load after `seconds` of game time (the waterfall's back-off); a load asked for meanwhile wins.
  void LoadWithDelay(double seconds);
  void CancelDelayedLoad() { delay_ = -1; }
  void Show(const std::string& placementName, std::function<void(bool)> callback);
  // Takes the ad off screen where its format allows it (banners, rectangles); others end by their close.
  virtual void Hide() {}
  bool IsReady() const;
  bool IsLoading() const { return _isLoading || delay_ >= 0; }
  bool IsShowing() const { return _isShowing; }
  // Game time: the load timer, the time limit and a delayed load.
  void Tick(double dt);

 protected:
  HXMediationAd(HXAdUnit unit, platform::HouseAdNetwork& network, HXMediationCallbacks* callbacks);
  // What the caller of the show hears when the ad closed.
  virtual bool ClosedAnswer() const = 0;
  virtual void Shown() {}

  platform::HouseAdNetwork& network_;
  HXMediationCallbacks* callbacks_;
  HXAdInfo showingAdInfo_;
  bool _isShowing = false;
  std::vector<engine::Subscription> subscriptions_;

 private:
  void Loaded();
  void LoadFailed(const std::string& error);
  void Answer(bool answer);

  HXAdUnit unit_;
  HXAdInfo loadedAdInfo_;
  std::function<void(bool)> CurrentCallback;
  int _adIteration = 0;
  double _timeToLoad = 0;
  double delay_ = -1;
  bool _isLoading = false, _interrupted = false;
};

}  // namespace halvex
