#pragma once
// The attribution tokens of the game's own milestones (each gacha box, the challenge rungs, the
// thirtieth watched video), read once from the attribution settings and handed to the managers that
// send them, so no token is written in the game's code.

#include <array>
#include <map>
#include <string>

namespace game {

struct AttributionEvents {
  std::string thirtiethVideo;
  std::array<std::string, 3> gacha;  // weapon, costume, relic
  std::map<int, std::string> challengeRungs;

  // The tokens of the settings asset; empty where it has none (that event is then not sent).
  static const AttributionEvents& Get();
};

}  // namespace game
