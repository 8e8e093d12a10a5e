#pragma once
// The events of the analytics module: every report of the game and the SDK is raised here once, and
// each connected service's adapter (and any test) subscribes to what it forwards.

#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "halvex/core/hx_event_fields.h"
#include "halvex/core/hx_module_callbacks.h"
#include "halvex/core/hx_value.h"

namespace halvex {

enum class LevelStatus { Start = 1, Complete = 2, Fail = 3 };
// The numbers index the table in ToString(AdAction): a new or moved value needs its name at the
// same position.
enum class AdAction {
  Clicked = 1,
  FailedShow = 2,
  Loaded = 3,
  Request = 4,
  RewardReceived = 5,
  Show = 6,
  Undefined = 7,
  Dismissed = 8,
  Impression = 9
};
enum class AdType {
  Banner = 1,
  Interstitial = 2,
  OfferWall = 3,
  Playable = 4,
  RewardedVideo = 5,
  Video = 6,
  Undefined = 7,
  AppOpen = 8,
  MREC = 9
};

// Marks a report without a score. A score of 0 is a real one, while a genuine -1 can't be told
// from none.
inline constexpr int NO_SCORE = -1;

constexpr std::string_view ToString(LevelStatus status) {
  switch (status) {
    case LevelStatus::Start:
      return "Start";
    case LevelStatus::Complete:
      return "Complete";
    case LevelStatus::Fail:
      return "Fail";
  }
  // Reached by a number cast to the enum that matches none of its values.
  return "Undefined";
}

constexpr std::string_view ToString(AdAction action) {
  // Entry 0 is filler because the enum starts at 1: Dismissed is 8 and reads names[8]. The range
  // check below keeps a cast number such as 12 from reading past the end.
  constexpr std::string_view names[] = {"Undefined",      "Clicked", "FailedShow", "Loaded",    "Request",
                                        "RewardReceived", "Show",    "Undefined",  "Dismissed", "Impression"};
  const int i = static_cast<int>(action);
  return i >= 1 && i <= 9 ? names[i] : "Undefined";
}

constexpr std::string_view ToString(AdType type) {
  constexpr std::string_view names[] = {"Undefined",     "Banner", "Interstitial", "OfferWall", "Playable",
                                        "RewardedVideo", "Video",  "Undefined",    "AppOpen",   "MREC"};
  const int i = static_cast<int>(type);
  return i >= 1 && i <= 9 ? names[i] : "Undefined";
}

// One ad impression with revenue, as the mediation service's revenue report gives it (US dollars).
struct HXAdImpression {
  std::string adPlatform;  // the mediation service
  std::string adSource;    // the network that filled the ad
  std::string adUnitName, adFormat;
  double revenue = 0;
};

class HXAnalyticsCallbacks : public HXModuleCallbacks {
 public:
  engine::Event<LevelStatus, const std::string&, int> OnSendProgressionEvent01;
  engine::Event<LevelStatus, const std::string&, const std::string&, int> OnSendProgressionEvent02;
  engine::Event<LevelStatus, const std::string&, const std::string&, const std::string&, int>
      OnSendProgressionEvent03;
  engine::Event<const std::string&, float> OnSendDesignEventSimple;
  engine::Event<const std::string&, const HXEventFields&, float> OnSendDesignEventDictio;
  engine::Event<AdAction, AdType, const std::string&, const std::string&> OnSendAdEvent;
  engine::Event<const HXAdImpression&> OnSendAdImpression;
  engine::Event<> OnEventReceived;

  void Clear() override {
    HXModuleCallbacks::Clear();
    OnSendProgressionEvent01.Clear();
    OnSendProgressionEvent02.Clear();
    OnSendProgressionEvent03.Clear();
    OnSendDesignEventSimple.Clear();
    OnSendDesignEventDictio.Clear();
    OnSendAdEvent.Clear();
    OnSendAdImpression.Clear();
    OnEventReceived.Clear();
  }
};

}  // namespace halvex
