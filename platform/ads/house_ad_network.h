#pragma once
// Our own small ad network, standing where a real network's SDK would: ad units by id that fill after a
// load latency or fail; rewarded videos, interstitials and app-open ads shown as a full-screen overlay
// with a countdown and a close button; banners and medium rectangles as nodes of their own drawn over the
// bottom and the middle of the window. Time comes in through Tick and chance through the game's random
// source, so a seed and a script replay every load and every show. Without the player's consent it serves
// non-personalised ads only and keeps no user id.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.h"

namespace engine {
class Button;
class Node;
class Random;
class Text;
}  // namespace engine

namespace platform {

enum class HouseAdFormat { RewardedVideo, Interstitial, AppOpen, Banner, Mrec };
// Rewarded videos, interstitials and app-open ads cover the window; banners and rectangles do not.
bool IsFullScreen(HouseAdFormat format);
std::string_view HouseAdFormatName(HouseAdFormat format);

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
  int interstitialSeconds = 5;  // how long an interstitial or app-open ad runs
  std::vector<HouseAdUnitSettings> units;
};

// What one shown ad brought in.
struct HouseAdImpression {
  std::string unitId, networkName, creativeId;
  double revenue = 0;
  HouseAdFormat format = HouseAdFormat::RewardedVideo;
  bool personalised = true;  // false: served without the player's consent
};

class HouseAdNetwork {
 public:
  // The ad nodes are built under `overlayParent` (hidden); the full-screen overlay sits over the others.
  HouseAdNetwork(HouseAdNetworkSettings settings, engine::Random& random, engine::Node& overlayParent);
  ~HouseAdNetwork();
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  engine::Event<const std::string&> OnLoaded;
  engine::Event<const std::string&, const std::string&> OnLoadFailed;  // unit, error
  engine::Event<const std::string&> OnDisplayed;
  engine::Event<const std::string&, const std::string&> OnDisplayFailed;
  engine::Event<const std::string&, const HouseAdImpression&> OnImpression;
  engine::Event<const std::string&> OnClicked;
  engine::Event<const std::string&> OnRewarded;  // the countdown of a video ended: it was watched
  engine::Event<const std::string&> OnClosed;    // closed by the player, or a banner or rectangle hidden

  const std::string& networkName() const { return settings_.networkName; }

  // The player's consent as the mediation passes it on. Ads are personalised only with consent and
  // without the do-not-sell flag; a user id is kept only while they are.
  void SetUserConsent(bool granted);
  void SetDoNotSell(bool doNotSell);
  void SetUserId(std::string userId);
  bool userConsent() const { return userConsent_; }
  bool doNotSell() const { return doNotSell_; }
  const std::string& userId() const { return userId_; }
  bool Personalised() const { return userConsent_ && !doNotSell_; }

  // Starts a load of an ad of `format`; a unit that is already loading or loaded is left as it is.
  void Load(const std::string& unitId, HouseAdFormat format = HouseAdFormat::RewardedVideo);
  bool IsReady(const std::string& unitId) const;
  bool IsLoading(const std::string& unitId) const;
  // A full-screen ad is on screen.
  bool IsShowing() const { return !showing_.empty(); }
  // This unit's ad is on screen (full-screen, banner or rectangle).
  bool IsShowing(const std::string& unitId) const;
  // Shows the loaded ad of `unitId`. A full-screen ad fails to display while another one runs; a banner
  // or rectangle takes the place of the one of its kind on screen.
  void Show(const std::string& unitId);
  // A banner or rectangle on screen goes away (reported as closed); anything else is left as it is.
  void Hide(const std::string& unitId);
  // The close button: after a video's countdown the reward was already reported; before it, nothing is.
  void Close();
  // Game time passes: loads finish, the countdown runs.
  void Tick(double dt);

  double countdown() const { return countdown_; }
  engine::Node* overlay() const { return overlay_; }
  engine::Node* banner() const { return banner_.node; }
  engine::Node* mrec() const { return mrec_.node; }

 private:
  enum class UnitState { Idle, Loading, Ready };
  struct Unit {
    UnitState state = UnitState::Idle;
    HouseAdFormat format = HouseAdFormat::RewardedVideo;
    double left = 0;
    bool fills = true;
  };
  // A banner or rectangle place on screen and the unit shown in it.
  struct View {
    engine::Node* node = nullptr;
    engine::Text* label = nullptr;
    std::string showing;
    engine::Subscription click;
  };
  const HouseAdUnitSettings* SettingsOf(const std::string& unitId) const;
  View& ViewOf(HouseAdFormat format);
  View BuildView(engine::Node& parent, const char* name, float width, float height, float y);
  void Impression(const std::string& unitId, HouseAdFormat format);
  void UpdateOverlay();

  HouseAdNetworkSettings settings_;
  engine::Random& random_;
  std::map<std::string, Unit, std::less<>> units_;
  bool userConsent_ = false, doNotSell_ = true;
  std::string userId_;
  std::string showing_;
  HouseAdFormat showingFormat_ = HouseAdFormat::RewardedVideo;
  double countdown_ = 0;
  bool rewarded_ = false;
  int impressions_ = 0;
  View banner_, mrec_;
  engine::Node* overlay_ = nullptr;
  engine::Text* formatText_ = nullptr;
  engine::Text* countdownText_ = nullptr;
  engine::Text* closeText_ = nullptr;
  engine::Subscription closeClick_, creativeClick_;
};

}  // namespace platform
