#pragma once
// The clip recipes of content/sounds.json by clip id. A clip that is written wrongly is left out with a
// warning naming it and what is wrong, so one typo silences one sound and never the game.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/audio/sound_definition.h"

namespace desktop {

class SoundBank {
 public:
  static constexpr std::string_view kFile = "sounds.json";

  // Null with `error` when the file is missing or not a JSON object with "clips"; clips with mistakes
  // are left out and listed in `problems` ("HitEfx01: env needs four numbers").
  static std::optional<SoundBank> Load(std::string& error, std::vector<std::string>& problems);
  static std::optional<SoundBank> Parse(std::string_view text, std::string& error,
                                        std::vector<std::string>& problems);

  const SoundDefinition* Find(std::string_view id) const;
  const std::map<std::string, SoundDefinition, std::less<>>& clips() const { return clips_; }

  // A note name ("C4", "F#3", "Bb5") as a frequency in Hz; nullopt for anything else.
  static std::optional<float> NoteFrequency(std::string_view name);

 private:
  std::map<std::string, SoundDefinition, std::less<>> clips_;
};

}  // namespace desktop
