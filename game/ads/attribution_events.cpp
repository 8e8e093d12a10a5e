/*
 * Builds the token table from the settings asset on the first call and returns that same object
 * afterwards. A value is copied only if it has the expected JSON type; otherwise its field stays
 * empty or its rung absent.
 */
#include "game/ads/attribution_events.h"

#include <charconv>

#include "halvex/core/hx_module_settings.h"

namespace game {

const AttributionEvents& AttributionEvents::Get() {
  static const AttributionEvents events = [] {
    AttributionEvents read;
    const auto settings = halvex::HXModuleSettings::Load("HXMMPSettings");
    if (settings == nullptr || !settings->json.contains("gameEventTokens")) return read;
    const auto& tokens = settings->json["gameEventTokens"];
    if (!tokens.is_object()) return read;
    if (tokens.contains("thirtiethVideo") && tokens["thirtiethVideo"].is_string())
      read.thirtiethVideo = tokens["thirtiethVideo"].get<std::string>();
    if (tokens.contains("gacha") && tokens["gacha"].is_array()) {
      // Bounded by both sizes, so a short list leaves the remaining boxes empty and extra entries
      // are ignored.
      for (size_t i = 0; i < read.gacha.size() && i < tokens["gacha"].size(); ++i)
        if (tokens["gacha"][i].is_string()) read.gacha[i] = tokens["gacha"][i].get<std::string>();
    }
    if (tokens.contains("challengeRungs") && tokens["challengeRungs"].is_object()) {
      for (const auto& [rung, token] : tokens["challengeRungs"].items()) {
        int level = 0;
        const auto [end, error] = std::from_chars(rung.data(), rung.data() + rung.size(), level);
        // The whole key must be a positive int: "10" gives rung 10, while "10a", "0" and an
        // overflowing number are skipped.
        if (error == std::errc() && end == rung.data() + rung.size() && level > 0 && token.is_string())
          read.challengeRungs[level] = token.get<std::string>();
      }
    }
    return read;
  }();
  return events;
}

}  // namespace game
