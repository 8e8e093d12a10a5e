#pragma once
// Our own small ad network, standing where a real network's SDK would: ad units by id that fill after a
// load latency or fail, and rewarded videos shown as a full-screen overlay with a countdown and a close
// button. Time comes in through Tick and chance through the game's random source, so a seed and a script
// replay every load and every show.

#include <map>
#include <string>
#include <vector>

#include "engine/event/event.h"

namespace engine {
class Button;
class Node;
class Random;
class Text;
}  // namespace engine

namespace platform {

// How one unit behaves. A unit named "fail-..." never fills, whatever its setting says.
struct HouseAdUnitSettings {
  std::string unitId;
  double loadSeconds = -1;  // below 0: the network's default
  bool fills = true;
};

struct HouseAdNetworkSettings {
  std::string networkName = "HouseAds";
  double revenuePerImpression = 0;  // USD
  double loadSeconds = 1;
  double fillRate = 1;  // chance that a load of a unit without its own setting fills
  int videoSeconds = 15;
  std::vector<HouseAdUnitSettings> units;
};

// What one shown video brought in.
struct HouseAdImpression {
  std::string unitId, networkName, creativeId;
  double revenue = 0;
};

class HouseAdNetwork {
 public:
  // The overlay is built under `overlayParent` (hidden) and shown over everything while a video runs.
  HouseAdNetwork(HouseAdNetworkSettings settings, engine::Random& random, engine::Node& overlayParent);
  ~HouseAdNetwork();
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  engine::Event<const std::string&> OnLoaded;
  engine::Event<const std::string&, const std::string&> OnLoadFailed;  // unit, error
  engine::Event<const std::string&> OnDisplayed;
  engine::Event<const std::string&, const std::string&> OnDisplayFailed;
  engine::Event<const std::string&, const HouseAdImpression&> OnImpression;
  engine::Event<const std::string&> OnRewarded;  // the countdown ended: the video was watched
  engine::Event<const std::string&> OnClosed;

  const std::string& networkName() const { return settings_.networkName; }

  // Starts a load; a unit that is already loading or loaded is left as it is.
  void Load(const std::string& unitId);
  bool IsReady(const std::string& unitId) const;
  bool IsLoading(const std::string& unitId) const;
  bool IsShowing() const { return !showing_.empty(); }
  // Shows the loaded video of `unitId`; without one (or while another plays) the display fails.
  void Show(const std::string& unitId);
  // The close button: after the countdown the reward was already reported; before it, nothing is.
  void Close();
  // Game time passes: loads finish, the countdown runs.
  void Tick(double dt);

  double countdown() const { return countdown_; }
  engine::Node* overlay() const { return overlay_; }

 private:
  enum class UnitState { Idle, Loading, Ready };
  struct Unit {
    UnitState state = UnitState::Idle;
    double left = 0;
    bool fills = true;
  };
  const HouseAdUnitSettings* SettingsOf(const std::string& unitId) const;
  void UpdateOverlay();

  HouseAdNetworkSettings settings_;
  engine::Random& random_;
  std::map<std::string, Unit, std::less<>> units_;
  std::string showing_;
  double countdown_ = 0;
  bool rewarded_ = false;
  int impressions_ = 0;
  engine::Node* overlay_ = nullptr;
  engine::Text* countdownText_ = nullptr;
  engine::Text* closeText_ = nullptr;
  engine::Subscription closeClick_;
};

}  // namespace platform
