#pragma once
// The ad units of one format in priority order and the waterfall over them: load the first, on a
// failure the next, after a full pass wait 2, 4, 8 ... seconds (capped) and start again; show the first
// unit that is ready; refill from the top once an ad closed. A banner or rectangle asked for while none
// is loaded is shown as soon as one loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halvex/mediation/hx_ad_unit.h"
#include "halvex/mediation/hx_mediation_ad.h"

namespace halvex {

class HXAdUnitContainer {
 public:
  // The longest wait between two passes over the units: a format that never fills still asks again
  // every minute rather than once a day.
  static constexpr double kMaxBackOffSeconds = 64;

  // `callbacks` (may be null) hears every step of the container's ads.
  HXAdUnitContainer(HXAdType type, std::vector<HXAdUnit> unitsInOrder, platform::HouseAdNetwork& network,
                    HXMediationCallbacks* callbacks = nullptr);

  HXAdType AdType() const { return adType_; }
  const std::vector<std::unique_ptr<HXMediationAd>>& AdUnitsOrdered() const { return ads_; }
  int cycle() const { return _cycle; }
  bool showRequested() const { return _showRequested; }
  const std::string& placement() const { return currentPlacement; }

  void LoadFirst();
  void LoadNext();
  // Starts over from the top at once, also when a pass is waiting out its back-off.
  void ForceLoad();
  bool IsReady() const;
  bool IsShowing() const;
  // Shows the first ready ad. False (and nothing is kept) when none is ready: the caller answers.
  bool Show(const std::string& placementName, std::function<void(bool)> callback);
  // Banners and rectangles: the ad stays asked for until Hide. One is shown now if it is ready, else as
  // soon as one loads. True when one is on screen.
  bool RequestShow(const std::string& placementName);
  // Takes the shown banner or rectangle off screen and forgets the request.
  void Hide();
  void Tick(double dt);

 private:
  void Load(size_t index);
  void OnLoaded(HXMediationAd& ad);
  void OnLoadFailed();

  HXAdType adType_;
  std::vector<std::unique_ptr<HXMediationAd>> ads_;
  int _cycle = 0;
  size_t _currentIndex = 0;
  bool _showRequested = false;
  std::string currentPlacement;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace halvex
