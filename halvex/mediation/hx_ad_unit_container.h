#pragma once
// The ad units of one format in priority order and the waterfall over them: load the first, on a
// failure the next, after a full pass wait 2, 4, 8 ... seconds (capped) and start again; show the first
// unit that is ready; refill from the top once an ad closed.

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

  HXAdUnitContainer(HXAdType type, std::vector<HXAdUnit> unitsInOrder, platform::HouseAdNetwork& network);

  HXAdType AdType() const { return adType_; }
  const std::vector<std::unique_ptr<HXMediationAd>>& AdUnitsOrdered() const { return ads_; }
  int cycle() const { return _cycle; }
  bool showRequested() const { return _showRequested; }
  // Raised for every impression of one of its ads.
  engine::Event<const std::string&, const HXAdInfo&> OnImpression;

  void LoadFirst();
  void LoadNext();
  bool IsReady() const;
  // Shows the first ready ad. False (and nothing is kept) when none is ready: the caller answers.
  bool Show(const std::string& placementName, std::function<void(bool)> callback);
  void Tick(double dt);

 private:
  void Load(size_t index);
  void OnLoadFailed();
  bool AnyShowing() const;

  HXAdType adType_;
  std::vector<std::unique_ptr<HXMediationAd>> ads_;
  int _cycle = 0;
  size_t _currentIndex = 0;
  bool _showRequested = false;
  std::string currentPlacement;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace halvex
