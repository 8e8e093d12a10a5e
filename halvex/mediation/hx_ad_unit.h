#pragma once
// One ad unit the mediation loads: its id, format, platform, priority and load time limit, read from
// a remote text "RV:1:ANDROID:unit:15" or from the settings' default. Lower priorities load and show
// first.

#include <optional>
#include <string>
#include <string_view>

namespace halvex {

enum class HXAdType {
  Interstitial = 0,
  Rewarded = 1,
  Banner = 2,
  MREC = 3,
  AppOpen = 4,
  CROSSPROMO = 5,
  AUDIOADS = 6,
  INGAMEADS = 7,
  OFFLINE = 8,
  SPONSORED = 9
};
enum class HXPlatform { IOS = 0, Android = 1, Amazon = 2 };

std::string_view HXAdTypeName(HXAdType type);

struct HXAdUnit {
  std::string unitId;
  HXAdType adType = HXAdType::Rewarded;
  HXPlatform platform = HXPlatform::Android;
  int prio = 0;
  int timeout = -1;           // seconds for one load; -1: none
  std::string _remoteAdUnit;  // the remote text it came from; empty for the settings' default

  // Parses a remote unit text (spaces removed, any case). Null when the text does not have the unit
  // shape, or when its priority does not parse: such a unit is skipped rather than sorted first. A
  // time-out that does not parse is -1 (none), with a warning line.
  static std::optional<HXAdUnit> ParseRemote(std::string_view text);
};

}  // namespace halvex
